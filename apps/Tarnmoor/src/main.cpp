/*
 * Supplies the program's entry point, which creates and runs the TarnmoorApp.
 */
#include "TarnmoorApp.h"

wxIMPLEMENT_APP(TarnmoorApp);
