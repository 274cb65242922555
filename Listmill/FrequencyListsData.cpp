// The channels of the built-in frequency lists.
#include "Listmill/FrequencyLists.h"

#include "Platform/Packed.h"

namespace listmill {

namespace {

struct Channel {
    const char* longName;
    const char* shortName;
    uint32_t hz;
    uint8_t direction; // 0 simplex, 1 minus, 2 plus
    uint32_t offset;
    uint8_t watts;
    uint8_t tenths;
    uint8_t mode;
    const char* comment;
    uint8_t flag;
};

FREQUENCYLISTENTRY Make(const Channel& c) {
    FREQUENCYLISTENTRY e{};
    e.rxFrequency = c.hz;
    e.offsetFrequency = c.offset;
    e.offsetDirection = c.direction;
    e.operatingMode = c.mode;
    e.flag = c.flag;
    e.maxPowerWatts = c.watts;
    e.maxPowerTenths = c.tenths;
    // Each text keeps its terminating zero.
    plat::WriteUtf16LE(e.longName, FREQUENCYLISTENTRY::kLongNameUnits - 1, wxString::FromUTF8(c.longName));
    plat::WriteUtf16LE(e.shortName, FREQUENCYLISTENTRY::kShortNameUnits - 1, wxString::FromUTF8(c.shortName));
    plat::WriteUtf16LE(e.comment, FREQUENCYLISTENTRY::kCommentUnits - 1, wxString::FromUTF8(c.comment));
    return e;
}

constexpr uint32_t kMarineDuplexOffset = 4600000;
constexpr uint32_t kGmrsRepeaterOffset = 5000000;

std::vector<FREQUENCYLISTENTRY> Weather() {
    std::vector<FREQUENCYLISTENTRY> list;
    for (int i = 0; i < 7; ++i) {
        const std::string longName = "Weather" + std::to_string(i + 1);
        const std::string shortName = "WX " + std::to_string(i + 1);
        list.push_back(
            Make({longName.c_str(), shortName.c_str(), 162400000u + 25000u * i, 0, 0, 0, 0, 0, "", 1}));
    }
    return list;
}

// FRS and GMRS share channels 1 to 14: 462.5625 MHz on in 25 kHz steps, then 467.5625 MHz on.
uint32_t InterstitialHz(int channel) {
    return channel <= 7 ? 462562500u + 25000u * (channel - 1) : 467562500u + 25000u * (channel - 8);
}

std::vector<FREQUENCYLISTENTRY> Frs() {
    std::vector<FREQUENCYLISTENTRY> list;
    for (int ch = 1; ch <= 22; ++ch) {
        const std::string name = wxString::Format("FRS %02d", ch).utf8_string();
        const uint32_t hz = ch <= 14 ? InterstitialHz(ch) : 462550000u + 25000u * (ch - 15);
        const bool low = ch >= 8 && ch <= 14;
        list.push_back(Make(
            {name.c_str(), name.c_str(), hz, 0, 0, uint8_t(low ? 0 : 2), uint8_t(low ? 5 : 0), 3, "", 0}));
    }
    return list;
}

std::vector<FREQUENCYLISTENTRY> Gmrs() {
    std::vector<FREQUENCYLISTENTRY> list;
    for (int ch = 1; ch <= 14; ++ch) {
        const std::string longName = wxString::Format("GMRS %02d", ch).utf8_string();
        const std::string shortName = wxString::Format("GMRS%02d", ch).utf8_string();
        const bool low = ch >= 8;
        list.push_back(Make({longName.c_str(), shortName.c_str(), InterstitialHz(ch), 0, 0,
                             uint8_t(low ? 0 : 5), uint8_t(low ? 5 : 0), uint8_t(low ? 3 : 0), "", 0}));
    }
    for (int ch = 15; ch <= 22; ++ch) {
        const uint32_t hz = 462550000u + 25000u * (ch - 15);
        const std::string longName = wxString::Format("GMRS %d", ch).utf8_string();
        const std::string shortName = wxString::Format("GMRS%d", ch).utf8_string();
        // Channels 15 and 16 keep their plain name on the repeater pair, the others are marked RPT.
        const std::string repeater = ch <= 16 ? longName : longName + " RPT";
        list.push_back(Make({longName.c_str(), shortName.c_str(), hz, 0, 0, 50, 0, 0, "", 0}));
        list.push_back(
            Make({repeater.c_str(), shortName.c_str(), hz, 2, kGmrsRepeaterOffset, 50, 0, 0, "", 0}));
    }
    return list;
}

std::vector<FREQUENCYLISTENTRY> Murs() {
    const Channel channels[] = {{"MURS 1.82", "MURS01", 151820000, 0, 0, 2, 0, 3, "", 0},
                                {"MURS 1.88", "MURS02", 151880000, 0, 0, 2, 0, 3, "", 0},
                                {"MURS 1.94", "MURS03", 151940000, 0, 0, 2, 0, 3, "", 0},
                                {"MURS 4.57", "MURS04", 154570000, 0, 0, 2, 0, 0, "", 0},
                                {"MURS 4.60", "MURS05", 154600000, 0, 0, 2, 0, 0, "", 0}};
    std::vector<FREQUENCYLISTENTRY> list;
    for (const auto& c : channels)
        list.push_back(Make(c));
    return list;
}

std::vector<FREQUENCYLISTENTRY> UhfBusiness() {
    const Channel channels[] = {{"UHF 4.5000", "U-CH01", 464500000, 0, 0, 35, 0, 3, "Brown Dot", 0},
                                {"UHF 4.5500", "U-CH02", 464550000, 0, 0, 35, 0, 3, "Yellow Dot", 0},
                                {"UHF 7.7625", "U-CH03", 467762500, 0, 0, 2, 0, 3, "J Dot", 0},
                                {"UHF 7.8125", "U-CH04", 467812500, 0, 0, 2, 0, 3, "K Dot", 0},
                                {"UHF 7.8500", "U-CH05", 467850000, 0, 0, 2, 0, 3, "Silver Star", 0},
                                {"UHF 7.8750", "U-CH06", 467875000, 0, 0, 2, 0, 3, "Gold Star", 0},
                                {"UHF 7.9000", "U-CH07", 467900000, 0, 0, 2, 0, 3, "Red Star", 0},
                                {"UHF 7.9250", "U-CH08", 467925000, 0, 0, 2, 0, 3, "Blue Star", 0},
                                {"UHF 2.5750", "U-CH09", 462575000, 0, 0, 50, 0, 3, "White Dot / GMRS", 0},
                                {"UHF 2.6250", "U-CH10", 462625000, 0, 0, 50, 0, 3, "Black Dot / GMRS", 0},
                                {"UHF 2.6750", "U-CH11", 462675000, 0, 0, 50, 0, 3, "Orange Dot / GMRS", 0},
                                {"UHF 4.3250", "U-CH12", 464325000, 0, 0, 5, 0, 3, "", 0},
                                {"UHF 4.8250", "U-CH13", 464825000, 0, 0, 5, 0, 3, "", 0},
                                {"UHF 9.2625", "U-CH14", 469262500, 0, 0, 5, 0, 3, "", 0},
                                {"UHF 9.5000", "U-CH15", 469500000, 0, 0, 35, 0, 3, "", 0},
                                {"UHF 9.5500", "U-CH15", 469550000, 0, 0, 35, 0, 3, "", 0}};
    std::vector<FREQUENCYLISTENTRY> list;
    for (const auto& c : channels)
        list.push_back(Make(c));
    return list;
}

std::vector<FREQUENCYLISTENTRY> Marine() {
    struct M {
        const char* shortName;
        uint32_t hz;
        bool duplex;
        const char* comment;
    };
#define NBSP "\u00A0"
    const M channels[] = {
        {"CH-01A", 156050000, false,
         "Port Operations and Commercial, VTS." NBSP " AvailableNew Orleans / Lower Miss area."},
        {"CH-05A", 156250000, false, "Port Operations or VTS in the Houston, New Orleans and Seattle areas."},
        {"CH-6", 156300000, false, "Intership Safety"},
        {"CH-07A", 156350000, false, "Commercial"},
        {"CH-8", 156400000, false, "Commercial (Intership only)"},
        {"CH-9", 156450000, false, "Boater Calling." NBSP " Commercial and Non-Commercial."},
        {"CH-10", 156500000, false, "Commercial"},
        {"CH-11", 156550000, false, "Commercial." NBSP " VTS in selected areas."},
        {"CH-12", 156600000, false, "Port Operations." NBSP " VTS in selected areas."},
        {"CH-13", 156650000, false,
         "Intership Navigation Safety." NBSP " Ships >20m maintain watch on this chan US waters."},
        {"CH-14", 156700000, false, "Port Operations." NBSP " VTS in selected areas."},
        {"CH-15", 156750000, false, "Environmental (Receive only)." NBSP " Used by Class C EPIRBs."},
        {"CH-16", 156800000, false,
         "International Distress, Safety and Calling." NBSP "Maintain listening watch on channel"},
        {"CH-17", 156850000, false, "State Control"},
        {"CH-18A", 156900000, false, "Commercial"},
        {"CH-19A", 156950000, false, "Commercial"},
        {"CH-20", 161600000, true, "Port Operations (duplex)"},
        {"CH-20A", 157000000, false, "Port Operations"},
        {"CH-21A", 157050000, false, "U.S. Coast Guard only"},
        {"CH-22A", 157100000, false, "Coast Guard Liaison and Maritime Safety Information Broadcasts."},
        {"CH-23A", 157150000, false, "U.S. Coast Guard only"},
        {"CH-24", 161800000, true, "Public Correspondence (Marine Operator)"},
        {"CH-25", 161850000, true, "Public Correspondence (Marine Operator)"},
        {"CH-26", 161900000, true, "Public Correspondence (Marine Operator)"},
        {"CH-27", 161950000, true, "Public Correspondence (Marine Operator)"},
        {"CH-28", 162000000, true, "Public Correspondence (Marine Operator)"},
        {"CH-63A", 156175000, false,
         "Port Operations and Commercial, VTS." NBSP " Available New Orleans / Lower Miss."},
        {"CH-65A", 156275000, false, "Port Operations"},
        {"CH-66A", 156325000, false, "Port Operations"},
        {"CH-67", 156375000, false,
         "Commercial." NBSP " Bridge-to-bridge comm in lower Miss River." NBSP " Intership only."},
        {"CH-68", 156425000, false, "Non-Commercial"},
        {"CH-69", 156475000, false, "Non-Commercial"},
        {"CH-70", 156525000, false, "Digital Selective Calling (voice communications not allowed)"},
        {"CH-71", 156575000, false, "Non-Commercial"},
        {"CH-72", 156625000, false, "Non-Commercial (Intership only)"},
        {"CH-73", 156675000, false, "Port Operations"},
        {"CH-74", 156725000, false, "Port Operations"},
        {"CH-77", 156875000, false, "Port Operations (Intership only)"},
        {"CH-78A", 156925000, false, "Non-Commercial"},
        {"CH-79A", 156975000, false, "Commercial." NBSP " Non-Commercial in Great Lakes only"},
        {"CH-80A", 157025000, false, "Commercial." NBSP " Non-Commercial in Great Lakes only"},
        {"CH-81A", 157075000, false, "U.S. Government only - Environmental protection operations."},
        {"CH-82A", 157125000, false, "U.S. Government only"},
        {"CH-83A", 157175000, false, "U.S. Coast Guard only"},
        {"CH-84", 161825000, true, "Public Correspondence (Marine Operator)"},
        {"CH-85", 161875000, true, "Public Correspondence (Marine Operator)"},
        {"CH-86", 161925000, true, "Public Correspondence (Marine Operator)"},
        {"CH-87", 161975000, true, "Public Correspondence (Marine Operator)"},
        {"AIS 1", 161975000, false, "Automatic Identification System #1 (AIS) - Special equipment required!"},
        {"CH-88", 162025000, true, "Public Correspondence only near Canadian border."},
        {"AIS 2", 162025000, false, "Automatic Identification System #2 (AIS) - Special equipment required!"},
        {"CH-88A", 157425000, false, "Commercial, Intership only."}};
    std::vector<FREQUENCYLISTENTRY> list;
    for (const auto& m : channels) {
        const std::string longName = std::string("Marine ") + m.shortName;
        const uint8_t flag = std::string(m.shortName) == "CH-15" ? 1 : 0;
        list.push_back(Make({longName.c_str(), m.shortName, m.hz, uint8_t(m.duplex ? 1 : 0),
                             m.duplex ? kMarineDuplexOffset : 0, 50, 0, 0, m.comment, flag}));
    }
    return list;
}

std::vector<FREQUENCYLISTENTRY> OffRoad() {
    struct O {
        const char* longName;
        const char* shortName;
        uint32_t hz;
        uint8_t watts = 50;
        uint8_t mode = 3;
        const char* comment = "";
    };
    const O channels[] = {{"AGAVE", "AGAVE", 153620000},
                          {"*Baja Pits", "BJPITS", 154980000},
                          {"BECKER2", "BECK2", 153245000},
                          {"*Best Desert", "BITD", 151490000},
                          {"*BFG Relay", "BFGRLY", 151715000},
                          {"*BFG Pits", "BFGPit", 153395000},
                          {"C AND C", "CANDC", 151415000},
                          {"BITD Relay", "BIDRLY", 152960000},
                          {"CHAPDUST", "CHAPDU", 151775000},
                          {"*CHECKER1", "CHECK1", 151925000},
                          {"*CHECKER2", "CHECK2", 151505000},
                          {"CODE", "CODE", 158550000},
                          {"*CORE", "CORE", 153245000},
                          {"DICKER2", "DICK2", 151535000},
                          {"DICKER1", "DICK1", 151580000},
                          {"DUKES1", "DUKES1", 152180000},
                          {"DUKES2", "DUKES2", 152285000},
                          {"EJR1", "EJR1", 151130000},
                          {"EJR2", "EJR2", 152255000},
                          {"*Fair", "FAIR", 150860000},
                          {"GHANSEN", "GHANS", 151760000, 35},
                          {"HERZOG", "HERZOG", 151670000},
                          {"HOGAN", "HOGAN", 151175000},
                          {"HUNT1", "HUNT1", 153425000},
                          {"HUNT2", "HUNT2", 153680000},
                          {"JEEPSPD", "JEPSPD", 151820000, 2, 3, "MURS1"},
                          {"KOCH", "KOCH", 153350000},
                          {"KOH" NBSP "Medical", "KOHMed", 157450000},
                          {"KOH Relay", "KOHRLY", 151715000},
                          {"LICITRA", "LICIT1", 153095000},
                          {"LICITRA2", "LICIT2", 152975000},
                          {"*Locos Moco", "LocoMo", 151775000},
                          {"Los Campeones", "LosCam", 152960000},
                          {"*MAG7 Primary", "MAG7 1", 153380000},
                          {"MAG7 Secondary", "MAG7 2", 150830000},
                          {"MANGO1", "MANGO1", 157500000},
                          {"MANGO2", "MANGO2", 157545000},
                          {"MCGILVRY", "MCGIL", 151580000},
                          {"McMillian", "McMil", 152915000},
                          {"MDR", "MDR", 151055000},
                          {"MIKERNCH", "MIKRNH", 157895000},
                          {"MORE", "MORE", 152945000},
                          {"*NETWORK", "NETWRK", 151685000},
                          {"OFFRDCOM", "OFRDCM", 152780000},
                          {"*PCI RELAY", "PCIRLY", 154515000},
                          {"PROTRUCK", "PROTCK", 153140000},
                          {"PROPIT", "PROPIT", 158655000},
                          {"RECORD", "RECORD", 150830000},
                          {"REDXRLY1", "RXRLY1", 151805000},
                          {"REDXRLY2", "RXRLY2", 157470000},
                          {"*RESCUE", "RESCUE", 155160000},
                          {"RJR1", "RJR1", 153230000},
                          {"RJ22", "RJ22", 150950000},
                          {"*BITD Relay", "BIDRLY", 152960000},
                          {"S AND G", "SANDG", 153185000},
                          {"S AND G 2", "SANDG2", 153245000},
                          {"SANDLIMO", "SANLIM", 152510000},
                          {"SCORE1", "SCORE1", 151955000, 50, 3, "Purple Dot"},
                          {"SCOREMED", "SCOMED", 151490000},
                          {"Search Rescue", "SAR", 155160000},
                          {"SHEPARD1", "SHEP1", 152045000},
                          {"SHEPARD2", "SHEP2", 151370000},
                          {"SMD1", "SMD1", 151130000},
                          {"SMD2", "SMD2", 151855000},
                          {"SMD3", "SMD3", 152165000},
                          {"SMPUP", "SMPUP", 157560000},
                          {"STAATS", "STAATS", 151250000},
                          {"STAATS2", "STATS2", 151970000},
                          {"TATUM", "TATUM", 151010000},
                          {"TRIKRACE", "TRIKRA", 152505000},
                          {"VOSS1", "VOSS1", 152720000},
                          {"VOSS2", "VOSS2", 152870000},
                          {"*YOKOHAMA", "YOKO", 153110000},
                          {"*WEATHERMAN", "WXMAN", 151625000, 50, 0, "Red Dot"}};
#undef NBSP
    std::vector<FREQUENCYLISTENTRY> list;
    for (const auto& o : channels)
        list.push_back(Make({o.longName, o.shortName, o.hz, 0, 0, o.watts, 0, o.mode, o.comment, 0}));
    return list;
}

} // namespace

const std::vector<FrequencyList>& GetFrequencyLists() {
    static const std::vector<FrequencyList> lists = {{"Weather Channels", Weather()},
                                                     {"FRS (Family Radio Service)", Frs()},
                                                     {"GMRS (General Mobile Radio Service", Gmrs()},
                                                     {"MURS (Multi-Use Radio Service", Murs()},
                                                     {"UHF Iterant Frequencies", UhfBusiness()},
                                                     {"Marine Channels", Marine()},
                                                     {"OffRoad Racing Frequencies", OffRoad()}};
    return lists;
}

} // namespace listmill
