/*
 * Fills a studio's intercom screen from comma lists stored as names on the intercom device. The
 * constructor shows the layout and then runs setUp, which opens page 1 if the settings give a
 * mapping and an instance, and otherwise destroys the layout. From then on a page key leads
 * through buttonCallback to showPage, which reads the page's lists again and either fills the rows
 * or swaps them for the translator grid. currentPage remembers which key is lit, so that the next
 * change can put it out.
 */
#include "Bay_Intercom_Desk.h"

#include "kelm_export.h"

namespace {

const char* const ownPanel = "1";
const char* const notConfigured = "NOTSET";
const char* const translator = "TRANSLATOR";
const char* const translatorPage = "PAGE_3";
const char* const selectedSheet = "IFB_destgroup_selected";
const char* const deselectedSheet = "IFB_destgroup_deselected";

const int pageCount = 3;
const int mixPage = 3;
const int rowCount = 18;
const int destEntryBase = 1000;
const int labelEntryBase = 3000;
// The second page continues the studio's outputs 16 source maps further on.
const int secondPageMapOffset = 16;

kelm_string pageKey(int number) { return kelm_string("PAGE_%1").arg(number); }
kelm_string row(int number) { return kelm_string("%1_%2").arg("PORT").arg(number); }

int rowsOfPage(int number) { return number == 1 ? 17 : rowCount; }

}  // namespace

Bay_Intercom_Desk::Bay_Intercom_Desk(kelm_client_callback* host, const char* path)
    : kelm_script_helper(host, path),
      intercomInstance(notConfigured),
      device(0),
      database(8),
      mapping(0),
      page(0),
      currentPage(0) {
    introspection.events({"notify=*"});
    panelShow(ownPanel, "Bay_Intercom_Desk.kelm_ui");
    setSize(1280, 960);
    setSize(ownPanel);
    setUp();
}

void Bay_Intercom_Desk::setUp() {
    kelm_string mappingText;
    if (readOpsAreaSetting("Delec_Mapping", mappingText)) {
        mapping = mappingText.toInt();
        // The pages' entries lie up to labelEntryBase + pageCount after the mapping: one whose
        // entries an int cannot hold is no mapping.
        if (!boundedSum(mapping, labelEntryBase + pageCount)) {
            debug("Bay_Intercom_Desk >>>>>> Delec_Mapping %1 has no entries", mappingText);
            mapping = 0;
        }
    }
    if (readOpsAreaSetting("Delec_SFC", intercomInstance)) {
        lookupInstance(intercomInstance, &device, nullptr);
    }
    // Hides the file's constant of the same name, so within setUp this is the setting's text and
    // not the grid's control id.
    kelm_string translator;
    // An absent setting hides the key and "enabled" shows it; any other text leaves the key as the
    // layout has it.
    if (!readOpsAreaSetting("Delec_Translator", translator)) {
        controlHide(ownPanel, translatorPage);
    } else if (translator == "enabled") {
        controlShow(ownPanel, translatorPage);
    }

    if (mapping != 0 && intercomInstance != notConfigured) {
        showPage(1);
    } else {
        debug("Bay_Intercom_Desk >>>>>> not configured: mapping=%1, instance=%2", kelm_string(mapping),
              intercomInstance);
        panelDestroy(ownPanel);
    }
}

void Bay_Intercom_Desk::buttonCallback(buttonNotify* notify) {
    if (notify->panel() != ownPanel) {
        return;
    }
    for (int number = 1; number <= pageCount; ++number) {
        if (notify->id() == pageKey(number)) {
            page = number;
            showPage(page);
            return;
        }
    }
}

kelm_stringlist Bay_Intercom_Desk::pageList(int entry) {
    kelm_string text;
    routerName(device, database, entry, text);
    return kelm_stringlist(text, ',');
}

void Bay_Intercom_Desk::showPage(int number) {
    // Zero means that no page has been shown yet. The old key must be put out before the new one
    // is lit: when the shown page is pressed again both are the same key, and the other order
    // would leave it dark.
    if (currentPage != 0) {
        textPut("statesheet", deselectedSheet, ownPanel, pageKey(currentPage));
    }
    textPut("statesheet", selectedSheet, ownPanel, pageKey(number));
    currentPage = number;

    // With mapping 40, page 2 reads its outputs from entry 1042 and its labels from entry 3042.
    const kelm_stringlist dests = pageList(number + mapping + destEntryBase);
    const kelm_stringlist labels = pageList(number + mapping + labelEntryBase);

    if (number == mixPage) {
        for (int k = 1; k <= rowCount; ++k) {
            controlHide(ownPanel, row(k));
        }
        controlShow(ownPanel, translator);
        return;
    }
    fillRows(number, dests, labels);
    controlHide(ownPanel, translator);
}

void Bay_Intercom_Desk::fillRows(int number, const kelm_stringlist& dests, const kelm_stringlist& labels) {
    // With mapping 40, row 1 of page 1 gets source map 41 and row 1 of page 2 gets 40 + 16 + 1 =
    // 57.
    const int base = number == 1 ? mapping : mapping + secondPageMapOffset;
    const int rows = rowsOfPage(number);
    for (int k = 1; k <= rowCount; ++k) {
        // A short list relies on a read past its end giving empty text, which counts as 0 and
        // hides the row.
        const int dest = k <= rows ? dests[k - 1].toInt() : 0;
        // Rows past the page's own range are hidden too, so that a row the other page filled
        // does not stay on screen with that page's output.
        if (dest < 1) {
            controlHide(ownPanel, row(k));
            continue;
        }
        controlShow(ownPanel, row(k));
        textPut("dest", kelm_string(dest), ownPanel, row(k));
        textPut("label", labels[k - 1], ownPanel, row(k));
        textPut("sourceMap", kelm_string(base + k), ownPanel, row(k));
    }
}

kelm_string Bay_Intercom_Desk::parentCallback(parentNotify*) { return kelm_string(); }

void Bay_Intercom_Desk::timerCallback(int id) { timerStop(id); }

void Bay_Intercom_Desk::revertiveCallback(revertiveNotify*) {}

KELM_CLIENT_SCRIPT(Bay_Intercom_Desk)
