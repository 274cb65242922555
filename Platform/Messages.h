// Window message ids: the Windows messages the suite relies on and its private messages (UM_...).
// One numbering for the whole suite; a few ids mean different things to different receivers.
#pragma once

#include "Platform/Types.h"

// Windows messages, with their Windows numbers.
inline constexpr UINT WM_CREATE = 0x0001;
// These names are macros in the Windows headers. If those were included first, each declaration
// here would expand to a number in place of its name and fail to compile.
inline constexpr UINT WM_DESTROY = 0x0002;
// On Windows lParam packs the new client size: width in the low word, height in the high word.
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
// On Windows a zero wParam suspends drawing and a non-zero one resumes it. Resuming does not
// repaint what changed meanwhile, so the window has to be invalidated afterwards.
inline constexpr UINT WM_SETREDRAW = 0x000B;
// A request, not a notice: a Windows window survives it unless the handler, or the default
// handling, destroys the window. WM_DESTROY comes once that is under way.
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_DEVMODECHANGE = 0x001B;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_GETOBJECT = 0x003D;
// On Windows lParam points to a COPYDATASTRUCT. The message has to be sent, not posted, because
// the record need not exist after the call.
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
inline constexpr UINT WM_CHAR = 0x0102;
// On Windows the low word of wParam is the command id, and lParam is the control's handle, or zero
// for a menu or accelerator.
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// Unlike WM_COMMAND, on Windows this carries the item's position in wParam and the menu's handle
// in lParam, so the two cannot share their decoding.
inline constexpr UINT WM_MENUCOMMAND = 0x0126;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDISETMENU = 0x0230;
// On Windows, ids from here up to 0x7FFF are private to a window class, so the same number can
// mean something else to another class of window.
inline constexpr UINT WM_USER = 0x0400;
// Start of the range Windows leaves to applications, up to 0xBFFF. The UM_ ids below all lie in
// it: UM_GET_HELP_FILE, for one, is WM_APP + 0x28.
inline constexpr UINT WM_APP = 0x8000;

// The record WM_COPYDATA carries; valid for the call only.
struct COPYDATASTRUCT {
    // A number for sender and receiver to agree on, typically the kind of data.
    UINT_PTR dwData;
    // Size of the data in bytes, not characters: five UTF-16 units take 10.
    DWORD cbData;
    // Borrowed memory: a receiver that needs the data after the call must copy it.
    const void* lpData;
};

// The radio view's messages (0x8001-0x810F, 0x8400-0x8415): answered by the radio module's views, then by the
// framework view; also the ones the module's dialogs and the import send it.
inline constexpr UINT UM_SET_COLUMN_HIDDEN = 0x8001;
// Most getters with a matching setter have the setter at the next number, as 0x8002 and 0x8003
// here. It is not a rule to compute with, since some pairs run the other way.
inline constexpr UINT UM_GET_ALT_ROW_BACK_COLOR = 0x8002;
inline constexpr UINT UM_SET_ALT_ROW_BACK_COLOR = 0x8003;
inline constexpr UINT UM_GET_ALT_ROW_FORE_COLOR = 0x8004;
inline constexpr UINT UM_SET_ALT_ROW_FORE_COLOR = 0x8005;
inline constexpr UINT UM_GET_OFFSET_LIST = 0x8006;
// The UM_QUERY_ names carry the low byte of their number in hex, here 07 of 0x8007. Renumbering
// one would make its name misleading.
inline constexpr UINT UM_QUERY_07 = 0x8007;
inline constexpr UINT UM_GET_FROZEN_COLUMNS = 0x8008;
inline constexpr UINT UM_SET_FROZEN_COLUMNS = 0x8009;
// The column numbers in these list messages do not follow the ids: 0x800A, 0x800C, 0x800E, 0x8010
// and 0x8012 stand for 6, 4, 15, 17 and 16. An id cannot be calculated from a column.
inline constexpr UINT UM_GET_COLUMN6_LIST = 0x800A;
inline constexpr UINT UM_QUERY_0B = 0x800B;
inline constexpr UINT UM_GET_COLUMN4_LIST = 0x800C;
inline constexpr UINT UM_QUERY_0D = 0x800D;
inline constexpr UINT UM_GET_COLUMN15_LIST = 0x800E;
inline constexpr UINT UM_QUERY_0F = 0x800F;
inline constexpr UINT UM_GET_COLUMN17_LIST = 0x8010;
inline constexpr UINT UM_QUERY_11 = 0x8011;
inline constexpr UINT UM_GET_COLUMN16_LIST = 0x8012;
inline constexpr UINT UM_QUERY_13 = 0x8013;
inline constexpr UINT UM_PAGE_MODIFIED = 0x8014;
inline constexpr UINT UM_GET_DATA_DIR = 0x8015;
inline constexpr UINT UM_SET_DATA_DIR = 0x8016;
inline constexpr UINT UM_GET_OLD_FILE_EXTENSION = 0x8017;
inline constexpr UINT UM_QUERY_18 = 0x8018;
inline constexpr UINT UM_MEMORY_EDITOR_CLOSED = 0x8019;
inline constexpr UINT UM_GET_CHANNEL_COUNT = 0x801A;
inline constexpr UINT UM_QUERY_1B = 0x801B;
inline constexpr UINT UM_QUERY_1C = 0x801C;
inline constexpr UINT UM_QUERY_1D = 0x801D;
inline constexpr UINT UM_QUERY_1E = 0x801E;
inline constexpr UINT UM_QUERY_1F = 0x801F;
inline constexpr UINT UM_QUERY_20 = 0x8020;
inline constexpr UINT UM_GOTO_CHANNEL = 0x8021;
inline constexpr UINT UM_FIND = 0x8022;
inline constexpr UINT UM_USE_SETTING_FILES = 0x8023;
inline constexpr UINT UM_GET_SETTING_DIR = 0x8025;
inline constexpr UINT UM_BULK_UPDATE = 0x8026;
inline constexpr UINT UM_WRITE_CHANNEL = 0x8027;
// wParam is the capacity of the buffer in UTF-16 units and lParam its address; the receiver writes
// the book's path there. BindHelpKey passes 260 units, zeroed beforehand, so a view that writes
// nothing yields an empty path.
inline constexpr UINT UM_GET_HELP_FILE = 0x8028;
inline constexpr UINT UM_GET_MODULE_TYPE = 0x8029;
inline constexpr UINT UM_GET_TURN_ON_PROMPT = 0x802A;
inline constexpr UINT UM_GET_DEFAULT_OFFSET = 0x802B;
inline constexpr UINT UM_SET_DEFAULT_OFFSET = 0x802C;
inline constexpr UINT UM_GET_SHOW_NAME_AUTO = 0x802D;
inline constexpr UINT UM_SET_SHOW_NAME_AUTO = 0x802E;
inline constexpr UINT UM_GET_TONE_COLUMNS = 0x802F;
inline constexpr UINT UM_SET_TONE_COLUMNS = 0x8030;
inline constexpr UINT UM_GET_CONVERT_SPLITS = 0x8031;
inline constexpr UINT UM_SET_CONVERT_SPLITS = 0x8032;
// The numbers jump from 0x8032 to 0x8037 because ids in between belong to the updater window,
// further down.
inline constexpr UINT UM_GET_PRINT_MARGIN = 0x8037;
inline constexpr UINT UM_SET_PRINT_MARGIN = 0x8038;
inline constexpr UINT UM_GET_PRINT_PAGE_COUNT = 0x8039;
inline constexpr UINT UM_QUERY_3A = 0x803A;
inline constexpr UINT UM_GET_PRINT_ORIENTATION = 0x803B;
inline constexpr UINT UM_SET_PRINT_ORIENTATION = 0x803C;
inline constexpr UINT UM_GET_SPREAD_HWND = 0x803D;
inline constexpr UINT UM_QUERY_3E = 0x803E;
inline constexpr UINT UM_GET_PRINT_JOB_NAME = 0x803F;
inline constexpr UINT UM_PRINT = 0x8040;
inline constexpr UINT UM_GET_PRINT_SCALING = 0x8041;
inline constexpr UINT UM_SET_PRINT_SCALING = 0x8042;
inline constexpr UINT UM_GET_SKIP_COLUMN_COUNT = 0x8043;
inline constexpr UINT UM_GET_COLUMN16_HEADER = 0x8044;
inline constexpr UINT UM_SET_POSTAMBLE = 0x8046;
inline constexpr UINT UM_GET_CABLE_TYPE = 0x8047;
inline constexpr UINT UM_SET_RADIO_HEADER = 0x8048;
// Here the setter has the lower number, 0x8049, and the getter 0x804A, the reverse of the usual
// order.
inline constexpr UINT UM_SET_DATA_LENGTH = 0x8049;
inline constexpr UINT UM_GET_DATA_LENGTH = 0x804A;
inline constexpr UINT UM_GET_OPEN_LAST_FILE = 0x804B;
inline constexpr UINT UM_SET_OPEN_LAST_FILE = 0x804C;
inline constexpr UINT UM_GET_CLONE_ONLY = 0x804D;
inline constexpr UINT UM_GET_READ_RADIO_INFO = 0x804E;
// A separate request from UM_CONVERT_SETTINGS_BLOCK at 0x8066; handling one does not cover the
// other.
inline constexpr UINT UM_CONVERT_SETTINGS_BLOCK_ALT = 0x804F;
inline constexpr UINT UM_USE_HTML_HELP = 0x8050;
inline constexpr UINT UM_USE_USB_CABLE = 0x8051;
inline constexpr UINT UM_GET_CABLE_ENTRY = 0x8052;
inline constexpr UINT UM_GET_POLL_INTERVAL = 0x8053;
inline constexpr UINT UM_GET_ACTIVE_COLUMN_HEADER = 0x8054;
inline constexpr UINT UM_SET_DSTAR_CALL = 0x8055;
inline constexpr UINT UM_GET_ROW_POSITION = 0x8056;
inline constexpr UINT UM_QUERY_TONE_ROW = 0x8057;
inline constexpr UINT UM_GET_DECIMAL_SEPARATOR = 0x8058;
inline constexpr UINT UM_GET_BAUD_RATE = 0x805B;
inline constexpr UINT UM_RELOAD_OFFSET_LISTS = 0x805C;
inline constexpr UINT UM_LEAVE_ROW = 0x805D;
inline constexpr UINT UM_GET_VERSION_STRING = 0x805E;
inline constexpr UINT UM_GET_CURRENT_SHEET = 0x805F;
// The ids 0x8060 and 0x8061, just before this one, are the main frame's, so the radio view's
// numbers resume here after a gap.
inline constexpr UINT UM_SET_MODIFIED = 0x8065;
inline constexpr UINT UM_CONVERT_SETTINGS_BLOCK = 0x8066;
inline constexpr UINT UM_GET_RADIO_VARIANT = 0x8067;
inline constexpr UINT UM_QUERY_68 = 0x8068;
inline constexpr UINT UM_GET_CLONE_PROMPT = 0x8069;
inline constexpr UINT UM_QUERY_6A = 0x806A;
inline constexpr UINT UM_QUERY_6B = 0x806B;
inline constexpr UINT UM_RADIO_INFO_NOTIFY = 0x806D;
inline constexpr UINT UM_GET_REQUIRE_RADIO_ID = 0x806E;
inline constexpr UINT UM_SET_REQUIRE_RADIO_ID = 0x806F;
inline constexpr UINT UM_GET_ICOM_TIMING = 0x8070;
inline constexpr UINT UM_GET_BAND_FLAGS = 0x8071;
inline constexpr UINT UM_GET_NAME_CASE = 0x8072;
// The import ids are not one run: they lie at 0x80C8 to 0x80CC, 0x80F8, 0x80F9, 0x8101 to 0x8103
// and 0x810F, with other messages between. A range test would catch unrelated ids.
inline constexpr UINT UM_IMPORT_START = 0x80C8;
inline constexpr UINT UM_CHECK_FREQUENCY = 0x80C9;
// Asked by the import wizard after each record: the grid row the record went to, or -1 when the view left
// it out (a frequency or channel number the radio cannot hold, no free channel).
inline constexpr UINT UM_IMPORT_RECORD_PLACED = 0x80CB;
// Asked by the import wizard after each record placed: wParam the capacity of the int32_t array at lParam,
// which receives the fields (by their index in the record) whose text the view did not take as it stands:
// a value the row's band cannot take, a word it does not know, a name or comment cut to what the radio
// holds. The answer is the number of such fields.
inline constexpr UINT UM_IMPORT_VALUES_LEFT_OUT = 0x80CC;
inline constexpr UINT UM_LOAD_SETTINGS_BLOCK = 0x80D6;
inline constexpr UINT UM_FONT_CHANGED = 0x80D8;
inline constexpr UINT UM_MULTIPLE_INSTANCE = 0x80D9;
inline constexpr UINT UM_ALWAYS_NEW_FILE = 0x80DA;
inline constexpr UINT UM_GET_CHECK_AS_COMBO = 0x80DC;
inline constexpr UINT UM_SET_CHECK_AS_COMBO = 0x80DD;
inline constexpr UINT UM_GET_NAME_LENGTH = 0x80DE;
inline constexpr UINT UM_SET_DR_GROUP_NAME = 0x80E0;
// VALUE1 and VALUE2 are not neighbours: 0x80E2 between them is UM_SET_DR_GROUP_DATA, so adding 1
// to this id does not reach the second value.
inline constexpr UINT UM_SET_DR_GROUP_VALUE1 = 0x80E1;
inline constexpr UINT UM_SET_DR_GROUP_DATA = 0x80E2;
inline constexpr UINT UM_SET_DR_GROUP_VALUE2 = 0x80E3;
inline constexpr UINT UM_GET_DR_GROUP_COUNT = 0x80E4;
inline constexpr UINT UM_GET_DR_GROUP_LIST = 0x80F1;
inline constexpr UINT UM_GET_SHEET_NAME = 0x80F3;
inline constexpr UINT UM_ACTIVATE_SHEET = 0x80F4;
inline constexpr UINT UM_GET_MEMORY_SHEET = 0x80F5;
inline constexpr UINT UM_GET_VIEW_FLAGS = 0x80F6;
inline constexpr UINT UM_CABLE_NOT_FOUND = 0x80F7;
inline constexpr UINT UM_IMPORT_DCS_INDEX = 0x80F8;
inline constexpr UINT UM_IMPORT_FIELD_INDEX = 0x80F9;
inline constexpr UINT UM_ICOM_QUERY_FB = 0x80FB;
inline constexpr UINT UM_QUERY_FC = 0x80FC;
inline constexpr UINT UM_SUPPORTS_DSTAR = 0x80FD;
inline constexpr UINT UM_FIND_DR_GROUP = 0x8100;
// Distinct from UM_IMPORT_END at 0x8103, just as UM_IMPORT_BEGIN is distinct from UM_IMPORT_START
// at 0x80C8; a receiver has to handle each by its own id.
inline constexpr UINT UM_IMPORT_DONE = 0x8101;
inline constexpr UINT UM_IMPORT_BEGIN = 0x8102;
inline constexpr UINT UM_IMPORT_END = 0x8103;
inline constexpr UINT UM_TRANSFER_TIMEOUT = 0x8104;
inline constexpr UINT UM_ICOM_RADIO_INFO = 0x8106;
inline constexpr UINT UM_ICOM_OPEN_QUERY = 0x8107;
inline constexpr UINT UM_GET_ROW_OFFSET_DIRECTION = 0x8108;
inline constexpr UINT UM_DMR_CONTACTS_CANCEL = 0x810A;
inline constexpr UINT UM_DMR_CONTACTS_APPLY = 0x810B;
inline constexpr UINT UM_DMR_REPEATERS_CANCEL = 0x810D;
inline constexpr UINT UM_DMR_REPEATERS_INIT = 0x810E;
inline constexpr UINT UM_IMPORT_CLEAR_ROW = 0x810F;
// The second block of the radio view's ids starts here, and again the setter comes before its
// getter.
inline constexpr UINT UM_SET_SYSTEM_DATA = 0x8400;
// Shares 0x8401 with UM_DEBUG_CLEAR, so the receiving window decides the meaning. One switch
// cannot have a case for both: the labels would be duplicates.
inline constexpr UINT UM_GET_SYSTEM_DATA = 0x8401;
inline constexpr UINT UM_GET_BLOCK_COUNT = 0x8402;
inline constexpr UINT UM_IS_ACK_NEEDED = 0x8403;
inline constexpr UINT UM_GET_TOTAL_BLOCKS = 0x8404;
inline constexpr UINT UM_GET_SYSTEM_DATA_SIZE = 0x8405;
inline constexpr UINT UM_GET_START_TRANSFER_STRING = 0x8406;
inline constexpr UINT UM_GET_FIRST_BYTE = 0x8407;
inline constexpr UINT UM_GET_RADIO_KEY = 0x8408;
inline constexpr UINT UM_CANCEL_TRANSFER = 0x8409;
inline constexpr UINT UM_GET_READ_INSTRUCTION = 0x840A;
inline constexpr UINT UM_GET_WRITE_INSTRUCTION = 0x840B;
inline constexpr UINT UM_GET_DEBUG_IO = 0x840C;
inline constexpr UINT UM_GET_FILE_LOCATION = 0x840D;
inline constexpr UINT UM_HANDLE_SPECIAL_CHECKSUM = 0x840E;
inline constexpr UINT UM_WRITE_COMPLETE = 0x840F;
inline constexpr UINT UM_GET_WRITE_BYTE_DELAY = 0x8410;
inline constexpr UINT UM_GET_SPECIAL_ACK_SIZE = 0x8411;
inline constexpr UINT UM_GET_SPECIAL_ACK = 0x8412;
inline constexpr UINT UM_CHECK_RADIO_IDENTITY = 0x8413;
inline constexpr UINT UM_IS_READ_COMPLETE = 0x8414;
inline constexpr UINT UM_GET_SECOND_BYTE = 0x8415;

// The host's main frame: questions and notices from the libraries and list windows.
inline constexpr UINT UM_GET_MENU_BAR = 0x8060;
inline constexpr UINT UM_TRANSFER_ACTIVE = 0x8061;
inline constexpr UINT UM_GET_LANGUAGE_MODULE = 0x806C;
inline constexpr UINT UM_SHOW_MESSAGE = 0x80C7;
inline constexpr UINT UM_LIST_FRAME_CLOSED = 0x80D2;
inline constexpr UINT UM_VIEW_FRAME_CLOSED = 0x80D3;
inline constexpr UINT UM_RFINDER_FRAME_CLOSED = 0x80D4;
inline constexpr UINT UM_RADIOREFERENCE_FRAME_CLOSED = 0x80D5;
// Falls between UM_ALWAYS_NEW_FILE at 0x80DA and UM_GET_CHECK_AS_COMBO at 0x80DC, which go to the
// radio view.
inline constexpr UINT UM_RESTART_HOST = 0x80DB;
// Set apart from the other frame-closed ids, 0x80D2 to 0x80D5, because 0x80D6 was not free to
// continue them: it is UM_LOAD_SETTINGS_BLOCK.
inline constexpr UINT UM_REPEATERBOOK_FRAME_CLOSED = 0x80FA;
inline constexpr UINT UM_FREQUENCY_LISTS_CLOSED = 0x8105;

// The updater window: progress posted by its worker thread.
inline constexpr UINT UM_UPDATE_LIST_ROW = 0x8033;
// A posted message is handled after the worker has moved on, so anything its parameters point to
// must still exist by then.
inline constexpr UINT UM_UPDATE_FILE_PROGRESS = 0x8035;
inline constexpr UINT UM_UPDATE_TOTAL_PROGRESS = 0x8036;

// The debug-log window.
inline constexpr UINT UM_DEBUG_CLEAR = 0x8401;
