/*
 * Holds the one maker of support mail dialogs, swapped on registration and called for each new
 * dialog.
 */
#include "Sheetbase/SendMailLink.h"

#include "Sheetbase/SuiteLibrary.h"

namespace sheetbase {

namespace {

SendMailMaker& Maker() {
    static SendMailMaker maker;
    return maker;
}

} // namespace

SendMailMaker RegisterSendMailMaker(SendMailMaker maker) {
    // After the swap the parameter holds the previous maker, empty the first time.
    std::swap(Maker(), maker);
    return maker;
}

std::unique_ptr<ISendMailDialog> CreateSendMail(HWND parent) {
    if (!Maker())
        DelayLoadNotifyHook("Dialogkit.so");
    return Maker() ? Maker()(parent) : nullptr;
}

} // namespace sheetbase
