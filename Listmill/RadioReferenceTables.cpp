// The built-in state and county tables. The county rows are kept as text, one "state id|county id|name" a
// line, in each state's table order, and made into tables on first use.
#include "Listmill/RadioReferenceTables.h"

#include <map>

namespace rrtables {

namespace {

const std::vector<StateRow> kStates = {
    {1, "Alabama"},
    {2, "Alaska"},
    {101, "Alberta"},
    {4, "Arizona"},
    {5, "Arkansas"},
    {501, "Baja California"},
    {102, "British Columbia"},
    {6, "California"},
    {507, "Chihuahua"},
    {8, "Colorado"},
    {9, "Connecticut"},
    {10, "Delaware"},
    {11, "District of Columbia"},
    {12, "Florida"},
    {13, "Georgia"},
    {15, "Hawaii"},
    {16, "Idaho"},
    {17, "Illinois"},
    {18, "Indiana"},
    {19, "Iowa"},
    {20, "Kansas"},
    {21, "Kentucky"},
    {22, "Louisiana"},
    {23, "Maine"},
    {103, "Manitoba"},
    {24, "Maryland"},
    {25, "Massachusetts"},
    {26, "Michigan"},
    {27, "Minnesota"},
    {28, "Mississippi"},
    {29, "Missouri"},
    {30, "Montana"},
    {31, "Nebraska"},
    {32, "Nevada"},
    {104, "New Brunswick"},
    {33, "New Hampshire"},
    {34, "New Jersey"},
    {35, "New Mexico"},
    {36, "New York"},
    {105, "Newfoundland"},
    {37, "North Carolina"},
    {38, "North Dakota"},
    {106, "Northwest Territories"},
    {107, "Nova Scotia"},
    {108, "Nunavut"},
    {39, "Ohio"},
    {40, "Oklahoma"},
    {109, "Ontario"},
    {41, "Oregon"},
    {42, "Pennsylvania"},
    {110, "Prince Edward Island"},
    {57, "Puerto Rico"},
    {111, "Quebec"},
    {44, "Rhode Island"},
    {112, "Saskatchewan"},
    {525, "Sonora"},
    {45, "South Carolina"},
    {46, "South Dakota"},
    {47, "Tennessee"},
    {48, "Texas"},
    {49, "Utah"},
    {50, "Vermont"},
    {181, "Virgin Islands"},
    {51, "Virginia"},
    {53, "Washington"},
    {54, "West Virginia"},
    {55, "Wisconsin"},
    {56, "Wyoming"},
    {113, "Yukon Territory"},
};

const char kCountyRows[] = R"ROWS(
1|1|Autauga
1|2|Baldwin
1|3|Barbour
1|4|Bibb
1|5|Blount
1|6|Bullock
1|7|Butler
1|8|Calhoun
1|9|Chambers
1|10|Cherokee
1|11|Chilton
1|12|Choctaw
1|13|Clarke
1|14|Clay
1|15|Cleburne
1|16|Coffee
1|17|Colbert
1|18|Conecuh
1|19|Coosa
1|20|Covington
1|21|Crenshaw
1|22|Cullman
1|23|Dale
1|24|Dallas
1|25|DeKalb
1|26|Elmore
1|27|Escambia
1|28|Etowah
1|29|Fayette
1|30|Franklin
1|31|Geneva
1|32|Greene
1|33|Hale
1|34|Henry
1|35|Houston
1|36|Jackson
1|37|Jefferson
1|38|Lamar
1|39|Lauderdale
1|40|Lawrence
1|41|Lee
1|42|Limestone
1|43|Lowndes
1|44|Macon
1|45|Madison
1|46|Marengo
1|47|Marion
1|48|Marshall
1|49|Mobile
1|50|Monroe
1|51|Montgomery
1|52|Morgan
1|53|Perry
1|54|Pickens
1|55|Pike
1|56|Randolph
1|57|Russell
1|58|St. Clair
1|59|Shelby
1|60|Sumter
1|61|Talladega
1|62|Tallapoosa
1|63|Tuscaloosa
1|64|Walker
1|65|Washington
1|66|Wilcox
1|67|Winston
1|3311|Statewide
1|3485|UNKNOWN
2|5000|Statewide
2|5001|UNKNOWN
4|5002|Statewide
4|5003|UNKNOWN
5|5004|Statewide
5|5005|UNKNOWN
6|5006|Statewide
6|5007|UNKNOWN
8|241|Adams
8|242|Alamosa
8|243|Arapahoe
8|244|Archuleta
8|245|Baca
8|246|Bent
8|247|Boulder
8|4775|Broomfield
8|248|Chaffee
8|249|Cheyenne
8|250|Clear Creek
8|251|Conejos
8|252|Costilla
8|253|Crowley
8|254|Custer
8|255|Delta
8|256|Denver
8|257|Dolores
8|258|Douglas
8|259|Eagle
8|260|Elbert
8|261|El Paso
8|262|Fremont
8|263|Garfield
8|264|Gilpin
8|265|Grand
8|266|Gunnison
8|267|Hinsdale
8|268|Huerfano
8|269|Jackson
8|270|Jefferson
8|271|Kiowa
8|272|Kit Carson
8|273|Lake
8|274|La Plata
8|275|Larimer
8|276|Las Animas
8|277|Lincoln
8|278|Logan
8|279|Mesa
8|280|Mineral
8|281|Moffat
8|282|Montezuma
8|283|Montrose
8|284|Morgan
8|285|Otero
8|286|Ouray
8|287|Park
8|288|Phillips
8|289|Pitkin
8|290|Prowers
8|291|Pueblo
8|292|Rio Blanco
8|293|Rio Grande
8|294|Routt
8|295|Saguache
8|296|San Juan
8|297|San Miguel
8|298|Sedgwick
8|299|Summit
8|300|Teller
8|301|Washington
8|302|Weld
8|303|Yuma
8|5008|Statewide
8|5009|UNKNOWN
9|5010|Statewide
9|5011|UNKNOWN
10|5012|Statewide
10|5013|UNKNOWN
11|5014|Statewide
11|5015|UNKNOWN
12|5016|Statewide
12|5017|UNKNOWN
13|5018|Statewide
13|5019|UNKNOWN
15|5020|Statewide
15|5021|UNKNOWN
16|5022|Statewide
16|5023|UNKNOWN
17|5024|Statewide
17|5025|UNKNOWN
18|5026|Statewide
18|5027|UNKNOWN
19|5028|Statewide
19|5029|UNKNOWN
20|5030|Statewide
20|5031|UNKNOWN
21|5032|Statewide
21|5033|UNKNOWN
22|5034|Statewide
22|5035|UNKNOWN
23|5036|Statewide
23|5037|UNKNOWN
24|5038|Statewide
24|5039|UNKNOWN
25|5040|Statewide
25|5041|UNKNOWN
26|5042|Statewide
26|5043|UNKNOWN
27|5044|Statewide
27|5045|UNKNOWN
28|5046|Statewide
28|5047|UNKNOWN
29|5048|Statewide
29|5049|UNKNOWN
30|5050|Statewide
30|5051|UNKNOWN
31|5052|Statewide
31|5053|UNKNOWN
32|5054|Statewide
32|5055|UNKNOWN
33|5056|Statewide
33|5057|UNKNOWN
34|5058|Statewide
34|5059|UNKNOWN
35|5060|Statewide
35|5061|UNKNOWN
36|5062|Statewide
36|5063|UNKNOWN
37|5064|Statewide
37|5065|UNKNOWN
38|5066|Statewide
38|5067|UNKNOWN
39|5068|Statewide
39|5069|UNKNOWN
40|5070|Statewide
40|5071|UNKNOWN
41|5072|Statewide
41|5073|UNKNOWN
42|5074|Statewide
42|5075|UNKNOWN
44|5076|Statewide
44|5077|UNKNOWN
45|5078|Statewide
45|5079|UNKNOWN
46|5080|Statewide
46|5081|UNKNOWN
47|5082|Statewide
47|5083|UNKNOWN
48|5084|Statewide
48|5085|UNKNOWN
49|5086|Statewide
49|5087|UNKNOWN
50|5088|Statewide
50|5089|UNKNOWN
51|5090|Statewide
51|5091|UNKNOWN
53|5092|Statewide
53|5093|UNKNOWN
54|5094|Statewide
54|5095|UNKNOWN
55|5096|Statewide
55|5097|UNKNOWN
56|5098|Statewide
56|5099|UNKNOWN
57|5100|Statewide
57|5101|UNKNOWN
57|5102|N/A
101|3382|Provincewide
101|3537|UNKNOWN
101|3569|N/A
102|5103|Provincewide
102|5104|UNKNOWN
102|5105|N/A
103|5106|Provincewide
103|5107|UNKNOWN
103|5108|N/A
104|5109|Provincewide
104|5110|UNKNOWN
104|5111|N/A
105|5112|Provincewide
105|5113|UNKNOWN
105|5114|N/A
106|5115|Provincewide
106|5116|UNKNOWN
106|5117|N/A
107|5118|Provincewide
107|5119|UNKNOWN
107|5120|N/A
108|5121|Provincewide
108|5122|UNKNOWN
108|5123|N/A
109|5124|Provincewide
109|5125|UNKNOWN
110|5126|Provincewide
110|5127|UNKNOWN
110|5128|N/A
111|5129|Provincewide
111|5130|UNKNOWN
111|5131|N/A
112|5132|Provincewide
112|5133|UNKNOWN
112|5134|N/A
113|5135|Provincewide
113|5136|UNKNOWN
113|5137|N/A
181|5138|Statewide
181|5139|UNKNOWN
181|5140|N/A
501|4369|Statewide
501|4401|N/A
507|5141|Statewide
507|5142|N/A
525|5143|Statewide
525|5144|N/A
)ROWS";

const std::map<uint32_t, std::vector<CountyRow>>& Tables() {
    static const std::map<uint32_t, std::vector<CountyRow>> tables = [] {
        std::map<uint32_t, std::vector<CountyRow>> made;
        for (const StateRow& state : kStates)
            made[state.id];
        const wxString text = wxString::FromUTF8(kCountyRows);
        for (const wxString& line : wxSplit(text, '\n', '\0')) {
            const wxArrayString fields = wxSplit(line, '|', '\0');
            unsigned long state = 0, county = 0;
            if (fields.size() != 3 || !fields[0].ToULong(&state) || !fields[1].ToULong(&county))
                continue;
            made[static_cast<uint32_t>(state)].push_back({static_cast<uint32_t>(county), fields[2]});
        }
        for (auto& [state, rows] : made)
            rows.push_back({kEndOfTable, wxString()});
        return made;
    }();
    return tables;
}

} // namespace

const std::vector<StateRow>& StateTable() {
    return kStates;
}

const CountyRow* GetCountyTable(uint32_t stateId) {
    const auto found = Tables().find(stateId);
    return found == Tables().end() ? nullptr : found->second.data();
}

bool IsPlaceholderRow(const wxString& name) {
    return name == "Statewide" || name == "Provincewide" || name == "UNKNOWN" || name == "N/A";
}

} // namespace rrtables
