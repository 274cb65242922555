#include "Sheetbase/ClipBoard.h"

#include <new>

namespace {

CClipBoard* g_instance = nullptr;
int g_references = 0;

} // namespace

CClipBoard::CClipBoard() = default;

CClipBoard::~CClipBoard() {
    if (g_instance == this)
        g_instance = nullptr;
}

CClipBoard* CClipBoard::CreateInstance() {
    if (g_references == 0)
        g_instance = nullptr;
    if (!g_instance)
        g_instance = new (std::nothrow) CClipBoard;
    ++g_references;
    return g_instance;
}

bool CClipBoard::CanDelete() {
    if (g_references <= 0)
        return false;
    return --g_references == 0;
}
