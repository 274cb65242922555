// What the library does when it is loaded: it makes its support mail dialog known to the framework, which
// binds the library on the first mail command.
#include <memory>

#include "Dialogkit/SendMail.h"
#include "Sheetbase/SendMailLink.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    sheetbase::RegisterSendMailMaker([](HWND parent) -> std::unique_ptr<sheetbase::ISendMailDialog> {
        return std::make_unique<CSendMail>(parent);
    });
    return true;
}();

} // namespace
