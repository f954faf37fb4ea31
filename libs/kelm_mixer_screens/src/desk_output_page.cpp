/*
 * Joins three comma lists into one page by position: item k of each list fills strip k, and items
 * beyond the page's strips are ignored.
 */
#include "desk_output_page.h"

DeskOutputPage parseDeskOutputPage(const kelm_string& outputs, const kelm_string& banks, const kelm_string& embers) {
    const kelm_stringlist outputList(outputs, ',');
    const kelm_stringlist bankList(banks, ',');
    const kelm_stringlist emberList(embers, ',');
    DeskOutputPage page;
    for (int k = 0; k < deskStripsPerPage; ++k) {
        page[k].dest = outputList[k].toInt();
        page[k].type = bankList[k].toInt();
        page[k].ember = emberList[k].toInt();
    }
    return page;
}
