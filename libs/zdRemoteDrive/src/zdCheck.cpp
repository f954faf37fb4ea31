/*
 * Keeps the link's name, with a null pointer stored as empty.
 */
#include "zdCheck.h"

zdCheck::zdCheck(const char* name) : name_(name ? name : "") {}

zdCheck::~zdCheck() = default;
