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
2|68|Aleutians East
2|69|Aleutians West
2|70|Anchorage
2|71|Bethel
2|72|Bristol Bay
2|73|Denali
2|74|Dillingham
2|75|Fairbanks North Star
2|76|Haines
2|77|Juneau
2|78|Kenai Peninsula
2|79|Ketchikan Gateway
2|80|Kodiak Island
2|81|Lake and Peninsula
2|82|Matanuska-Susitna
2|83|Nome
2|84|North Slope
2|85|Northwest Arctic
2|86|Prince of Wales-Outer Ketchikan
2|87|Sitka
2|88|Skagway-Hoonah-Angoon
2|89|Southeast Fairbanks
2|90|Valdez-Cordova
2|91|Wrangell-Petersburg
2|4700|Yakutat
2|92|Yukon-Koyukuk
2|5000|Statewide
2|5001|UNKNOWN
4|93|Apache
4|94|Cochise
4|95|Coconino
4|96|Gila
4|97|Graham
4|98|Greenlee
4|99|La Paz
4|100|Maricopa
4|101|Mohave
4|102|Navajo
4|103|Pima
4|104|Pinal
4|105|Santa Cruz
4|106|Yavapai
4|107|Yuma
4|5002|Statewide
4|5003|UNKNOWN
5|108|Arkansas
5|109|Ashley
5|110|Baxter
5|111|Benton
5|112|Boone
5|113|Bradley
5|114|Calhoun
5|115|Carroll
5|116|Chicot
5|117|Clark
5|118|Clay
5|119|Cleburne
5|120|Cleveland
5|121|Columbia
5|122|Conway
5|123|Craighead
5|124|Crawford
5|125|Crittenden
5|126|Cross
5|127|Dallas
5|128|Desha
5|129|Drew
5|130|Faulkner
5|131|Franklin
5|132|Fulton
5|133|Garland
5|134|Grant
5|135|Greene
5|136|Hempstead
5|137|Hot Spring
5|138|Howard
5|139|Independence
5|140|Izard
5|141|Jackson
5|142|Jefferson
5|143|Johnson
5|144|Lafayette
5|145|Lawrence
5|146|Lee
5|147|Lincoln
5|148|Little River
5|149|Logan
5|150|Lonoke
5|151|Madison
5|152|Marion
5|153|Miller
5|154|Mississippi
5|155|Monroe
5|156|Montgomery
5|157|Nevada
5|158|Newton
5|159|Ouachita
5|160|Perry
5|161|Phillips
5|162|Pike
5|163|Poinsett
5|164|Polk
5|165|Pope
5|166|Prairie
5|167|Pulaski
5|168|Randolph
5|169|St. Francis
5|170|Saline
5|171|Scott
5|172|Searcy
5|173|Sebastian
5|174|Sevier
5|175|Sharp
5|176|Stone
5|177|Union
5|178|Van Buren
5|179|Washington
5|180|White
5|181|Woodruff
5|182|Yell
5|5004|Statewide
5|5005|UNKNOWN
6|183|Alameda
6|184|Alpine
6|185|Amador
6|186|Butte
6|187|Calaveras
6|188|Colusa
6|189|Contra Costa
6|190|Del Norte
6|191|El Dorado
6|192|Fresno
6|193|Glenn
6|194|Humboldt
6|195|Imperial
6|196|Inyo
6|197|Kern
6|198|Kings
6|199|Lake
6|200|Lassen
6|201|Los Angeles
6|202|Madera
6|203|Marin
6|204|Mariposa
6|205|Mendocino
6|206|Merced
6|207|Modoc
6|208|Mono
6|209|Monterey
6|210|Napa
6|211|Nevada
6|212|Orange
6|213|Placer
6|214|Plumas
6|215|Riverside
6|216|Sacramento
6|217|San Benito
6|218|San Bernardino
6|219|San Diego
6|220|San Francisco
6|221|San Joaquin
6|222|San Luis Obispo
6|223|San Mateo
6|224|Santa Barbara
6|225|Santa Clara
6|226|Santa Cruz
6|227|Shasta
6|228|Sierra
6|229|Siskiyou
6|230|Solano
6|231|Sonoma
6|232|Stanislaus
6|233|Sutter
6|234|Tehama
6|235|Trinity
6|236|Tulare
6|237|Tuolumne
6|238|Ventura
6|239|Yolo
6|240|Yuba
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
9|304|Fairfield
9|305|Hartford
9|306|Litchfield
9|307|Middlesex
9|308|New Haven
9|309|New London
9|310|Tolland
9|311|Windham
9|5010|Statewide
9|5011|UNKNOWN
10|312|Kent
10|313|New Castle
10|314|Sussex
10|5012|Statewide
10|5013|UNKNOWN
11|315|District of Columbia
11|5014|Statewide
11|5015|UNKNOWN
12|316|Alachua
12|317|Baker
12|318|Bay
12|319|Bradford
12|320|Brevard
12|321|Broward
12|322|Calhoun
12|323|Charlotte
12|324|Citrus
12|325|Clay
12|326|Collier
12|327|Columbia
12|328|DeSoto
12|329|Dixie
12|330|Duval
12|331|Escambia
12|332|Flagler
12|333|Franklin
12|334|Gadsden
12|335|Gilchrist
12|336|Glades
12|337|Gulf
12|338|Hamilton
12|339|Hardee
12|340|Hendry
12|341|Hernando
12|342|Highlands
12|343|Hillsborough
12|344|Holmes
12|345|Indian River
12|346|Jackson
12|347|Jefferson
12|348|Lafayette
12|349|Lake
12|350|Lee
12|351|Leon
12|352|Levy
12|353|Liberty
12|354|Madison
12|355|Manatee
12|356|Marion
12|357|Martin
12|358|Miami-Dade
12|359|Monroe
12|360|Nassau
12|361|Okaloosa
12|362|Okeechobee
12|363|Orange
12|364|Osceola
12|365|Palm Beach
12|366|Pasco
12|367|Pinellas
12|368|Polk
12|369|Putnam
12|370|St. Johns
12|371|St. Lucie
12|372|Santa Rosa
12|373|Sarasota
12|374|Seminole
12|375|Sumter
12|376|Suwannee
12|377|Taylor
12|378|Union
12|379|Volusia
12|380|Wakulla
12|381|Walton
12|382|Washington
12|5016|Statewide
12|5017|UNKNOWN
13|383|Appling
13|384|Atkinson
13|385|Bacon
13|386|Baker
13|387|Baldwin
13|388|Banks
13|389|Barrow
13|390|Bartow
13|391|Ben Hill
13|392|Berrien
13|393|Bibb
13|394|Bleckley
13|395|Brantley
13|396|Brooks
13|397|Bryan
13|398|Bulloch
13|399|Burke
13|400|Butts
13|401|Calhoun
13|402|Camden
13|403|Candler
13|404|Carroll
13|405|Catoosa
13|406|Charlton
13|407|Chatham
13|408|Chattahoochee
13|409|Chattooga
13|410|Cherokee
13|411|Clarke
13|412|Clay
13|413|Clayton
13|414|Clinch
13|415|Cobb
13|416|Coffee
13|417|Colquitt
13|418|Columbia
13|419|Cook
13|420|Coweta
13|421|Crawford
13|422|Crisp
13|423|Dade
13|424|Dawson
13|425|Decatur
13|426|DeKalb
13|427|Dodge
13|428|Dooly
13|429|Dougherty
13|430|Douglas
13|431|Early
13|432|Echols
13|433|Effingham
13|434|Elbert
13|435|Emanuel
13|436|Evans
13|437|Fannin
13|438|Fayette
13|439|Floyd
13|440|Forsyth
13|441|Franklin
13|442|Fulton
13|443|Gilmer
13|444|Glascock
13|445|Glynn
13|446|Gordon
13|447|Grady
13|448|Greene
13|449|Gwinnett
13|450|Habersham
13|451|Hall
13|452|Hancock
13|453|Haralson
13|454|Harris
13|455|Hart
13|456|Heard
13|457|Henry
13|458|Houston
13|459|Irwin
13|460|Jackson
13|461|Jasper
13|462|Jeff Davis
13|463|Jefferson
13|464|Jenkins
13|465|Johnson
13|466|Jones
13|467|Lamar
13|468|Lanier
13|469|Laurens
13|470|Lee
13|471|Liberty
13|472|Lincoln
13|473|Long
13|474|Lowndes
13|475|Lumpkin
13|476|Macon
13|477|Madison
13|478|Marion
13|479|McDuffie
13|480|McIntosh
13|481|Meriwether
13|482|Miller
13|483|Mitchell
13|484|Monroe
13|485|Montgomery
13|486|Morgan
13|487|Murray
13|488|Muscogee
13|489|Newton
13|490|Oconee
13|491|Oglethorpe
13|492|Paulding
13|493|Peach
13|494|Pickens
13|495|Pierce
13|496|Pike
13|497|Polk
13|498|Pulaski
13|499|Putnam
13|500|Quitman
13|501|Rabun
13|502|Randolph
13|503|Richmond
13|504|Rockdale
13|505|Schley
13|506|Screven
13|507|Seminole
13|508|Spalding
13|509|Stephens
13|510|Stewart
13|511|Sumter
13|512|Talbot
13|513|Taliaferro
13|514|Tattnall
13|515|Taylor
13|516|Telfair
13|517|Terrell
13|518|Thomas
13|519|Tift
13|520|Toombs
13|521|Towns
13|522|Treutlen
13|523|Troup
13|524|Turner
13|525|Twiggs
13|526|Union
13|527|Upson
13|528|Walker
13|529|Walton
13|530|Ware
13|531|Warren
13|532|Washington
13|533|Wayne
13|534|Webster
13|535|Wheeler
13|536|White
13|537|Whitfield
13|538|Wilcox
13|539|Wilkes
13|540|Wilkinson
13|541|Worth
13|5018|Statewide
13|5019|UNKNOWN
15|542|Hawaii
15|543|Honolulu
15|544|Kalawao
15|545|Kauai
15|546|Maui
15|5020|Statewide
15|5021|UNKNOWN
16|547|Ada
16|548|Adams
16|549|Bannock
16|550|Bear Lake
16|551|Benewah
16|552|Bingham
16|553|Blaine
16|554|Boise
16|555|Bonner
16|556|Bonneville
16|557|Boundary
16|558|Butte
16|559|Camas
16|560|Canyon
16|561|Caribou
16|562|Cassia
16|563|Clark
16|564|Clearwater
16|565|Custer
16|566|Elmore
16|567|Franklin
16|568|Fremont
16|569|Gem
16|570|Gooding
16|571|Idaho
16|572|Jefferson
16|573|Jerome
16|574|Kootenai
16|575|Latah
16|576|Lemhi
16|577|Lewis
16|578|Lincoln
16|579|Madison
16|580|Minidoka
16|581|Nez Perce
16|582|Oneida
16|583|Owyhee
16|584|Payette
16|585|Power
16|586|Shoshone
16|587|Teton
16|588|Twin Falls
16|589|Valley
16|590|Washington
16|5022|Statewide
16|5023|UNKNOWN
17|591|Adams
17|592|Alexander
17|593|Bond
17|594|Boone
17|595|Brown
17|596|Bureau
17|597|Calhoun
17|598|Carroll
17|599|Cass
17|600|Champaign
17|601|Christian
17|602|Clark
17|603|Clay
17|604|Clinton
17|605|Coles
17|606|Cook
17|607|Crawford
17|608|Cumberland
17|609|DeKalb
17|610|De Witt
17|611|Douglas
17|612|DuPage
17|613|Edgar
17|614|Edwards
17|615|Effingham
17|616|Fayette
17|617|Ford
17|618|Franklin
17|619|Fulton
17|620|Gallatin
17|621|Greene
17|622|Grundy
17|623|Hamilton
17|624|Hancock
17|625|Hardin
17|626|Henderson
17|627|Henry
17|628|Iroquois
17|629|Jackson
17|630|Jasper
17|631|Jefferson
17|632|Jersey
17|633|Jo Daviess
17|634|Johnson
17|635|Kane
17|636|Kankakee
17|637|Kendall
17|638|Knox
17|639|Lake
17|640|LaSalle
17|641|Lawrence
17|642|Lee
17|643|Livingston
17|644|Logan
17|645|McDonough
17|646|McHenry
17|647|McLean
17|648|Macon
17|649|Macoupin
17|650|Madison
17|651|Marion
17|652|Marshall
17|653|Mason
17|654|Massac
17|655|Menard
17|656|Mercer
17|657|Monroe
17|658|Montgomery
17|659|Morgan
17|660|Moultrie
17|661|Ogle
17|662|Peoria
17|663|Perry
17|664|Piatt
17|665|Pike
17|666|Pope
17|667|Pulaski
17|668|Putnam
17|669|Randolph
17|670|Richland
17|671|Rock Island
17|672|St. Clair
17|673|Saline
17|674|Sangamon
17|675|Schuyler
17|676|Scott
17|677|Shelby
17|678|Stark
17|679|Stephenson
17|680|Tazewell
17|681|Union
17|682|Vermilion
17|683|Wabash
17|684|Warren
17|685|Washington
17|686|Wayne
17|687|White
17|688|Whiteside
17|689|Will
17|690|Williamson
17|691|Winnebago
17|692|Woodford
17|5024|Statewide
17|5025|UNKNOWN
18|693|Adams
18|694|Allen
18|695|Bartholomew
18|696|Benton
18|697|Blackford
18|698|Boone
18|699|Brown
18|700|Carroll
18|701|Cass
18|702|Clark
18|703|Clay
18|704|Clinton
18|705|Crawford
18|706|Daviess
18|707|Dearborn
18|708|Decatur
18|709|DeKalb
18|710|Delaware
18|711|Dubois
18|712|Elkhart
18|713|Fayette
18|714|Floyd
18|715|Fountain
18|716|Franklin
18|717|Fulton
18|718|Gibson
18|719|Grant
18|720|Greene
18|721|Hamilton
18|722|Hancock
18|723|Harrison
18|724|Hendricks
18|725|Henry
18|726|Howard
18|727|Huntington
18|728|Jackson
18|729|Jasper
18|730|Jay
18|731|Jefferson
18|732|Jennings
18|733|Johnson
18|734|Knox
18|735|Kosciusko
18|736|LaGrange
18|737|Lake
18|738|LaPorte
18|739|Lawrence
18|740|Madison
18|741|Marion
18|742|Marshall
18|743|Martin
18|744|Miami
18|745|Monroe
18|746|Montgomery
18|747|Morgan
18|748|Newton
18|749|Noble
18|750|Ohio
18|751|Orange
18|752|Owen
18|753|Parke
18|754|Perry
18|755|Pike
18|756|Porter
18|757|Posey
18|758|Pulaski
18|759|Putnam
18|760|Randolph
18|761|Ripley
18|762|Rush
18|763|St. Joseph
18|764|Scott
18|765|Shelby
18|766|Spencer
18|767|Starke
18|768|Steuben
18|769|Sullivan
18|770|Switzerland
18|771|Tippecanoe
18|772|Tipton
18|773|Union
18|774|Vanderburgh
18|775|Vermillion
18|776|Vigo
18|777|Wabash
18|778|Warren
18|779|Warrick
18|780|Washington
18|781|Wayne
18|782|Wells
18|783|White
18|784|Whitley
18|5026|Statewide
18|5027|UNKNOWN
19|785|Adair
19|786|Adams
19|787|Allamakee
19|788|Appanoose
19|789|Audubon
19|790|Benton
19|791|Black Hawk
19|792|Boone
19|793|Bremer
19|794|Buchanan
19|795|Buena Vista
19|796|Butler
19|797|Calhoun
19|798|Carroll
19|799|Cass
19|800|Cedar
19|801|Cerro Gordo
19|802|Cherokee
19|803|Chickasaw
19|804|Clarke
19|805|Clay
19|806|Clayton
19|807|Clinton
19|808|Crawford
19|809|Dallas
19|810|Davis
19|811|Decatur
19|812|Delaware
19|813|Des Moines
19|814|Dickinson
19|815|Dubuque
19|816|Emmet
19|817|Fayette
19|818|Floyd
19|819|Franklin
19|820|Fremont
19|821|Greene
19|822|Grundy
19|823|Guthrie
19|824|Hamilton
19|825|Hancock
19|826|Hardin
19|827|Harrison
19|828|Henry
19|829|Howard
19|830|Humboldt
19|831|Ida
19|832|Iowa
19|833|Jackson
19|834|Jasper
19|835|Jefferson
19|836|Johnson
19|837|Jones
19|838|Keokuk
19|839|Kossuth
19|840|Lee
19|841|Linn
19|842|Louisa
19|843|Lucas
19|844|Lyon
19|845|Madison
19|846|Mahaska
19|847|Marion
19|848|Marshall
19|849|Mills
19|850|Mitchell
19|851|Monona
19|852|Monroe
19|853|Montgomery
19|854|Muscatine
19|855|O'Brien
19|856|Osceola
19|857|Page
19|858|Palo Alto
19|859|Plymouth
19|860|Pocahontas
19|861|Polk
19|862|Pottawattamie
19|863|Poweshiek
19|864|Ringgold
19|865|Sac
19|866|Scott
19|867|Shelby
19|868|Sioux
19|869|Story
19|870|Tama
19|871|Taylor
19|872|Union
19|873|Van Buren
19|874|Wapello
19|875|Warren
19|876|Washington
19|877|Wayne
19|878|Webster
19|879|Winnebago
19|880|Winneshiek
19|881|Woodbury
19|882|Worth
19|883|Wright
19|5028|Statewide
19|5029|UNKNOWN
20|884|Allen
20|885|Anderson
20|886|Atchison
20|887|Barber
20|888|Barton
20|889|Bourbon
20|890|Brown
20|891|Butler
20|892|Chase
20|893|Chautauqua
20|894|Cherokee
20|895|Cheyenne
20|896|Clark
20|897|Clay
20|898|Cloud
20|899|Coffey
20|900|Comanche
20|901|Cowley
20|902|Crawford
20|903|Decatur
20|904|Dickinson
20|905|Doniphan
20|906|Douglas
20|907|Edwards
20|908|Elk
20|909|Ellis
20|910|Ellsworth
20|911|Finney
20|912|Ford
20|913|Franklin
20|914|Geary
20|915|Gove
20|916|Graham
20|917|Grant
20|918|Gray
20|919|Greeley
20|920|Greenwood
20|921|Hamilton
20|922|Harper
20|923|Harvey
20|924|Haskell
20|925|Hodgeman
20|926|Jackson
20|927|Jefferson
20|928|Jewell
20|929|Johnson
20|930|Kearny
20|931|Kingman
20|932|Kiowa
20|933|Labette
20|934|Lane
20|935|Leavenworth
20|936|Lincoln
20|937|Linn
20|938|Logan
20|939|Lyon
20|940|McPherson
20|941|Marion
20|942|Marshall
20|943|Meade
20|944|Miami
20|945|Mitchell
20|946|Montgomery
20|947|Morris
20|948|Morton
20|949|Nemaha
20|950|Neosho
20|951|Ness
20|952|Norton
20|953|Osage
20|954|Osborne
20|955|Ottawa
20|956|Pawnee
20|957|Phillips
20|958|Pottawatomie
20|959|Pratt
20|960|Rawlins
20|961|Reno
20|962|Republic
20|963|Rice
20|964|Riley
20|965|Rooks
20|966|Rush
20|967|Russell
20|968|Saline
20|969|Scott
20|970|Sedgwick
20|971|Seward
20|972|Shawnee
20|973|Sheridan
20|974|Sherman
20|975|Smith
20|976|Stafford
20|977|Stanton
20|978|Stevens
20|979|Sumner
20|980|Thomas
20|981|Trego
20|982|Wabaunsee
20|983|Wallace
20|984|Washington
20|985|Wichita
20|986|Wilson
20|987|Woodson
20|988|Wyandotte
20|5030|Statewide
20|5031|UNKNOWN
21|989|Adair
21|990|Allen
21|991|Anderson
21|992|Ballard
21|993|Barren
21|994|Bath
21|995|Bell
21|996|Boone
21|997|Bourbon
21|998|Boyd
21|999|Boyle
21|1000|Bracken
21|1001|Breathitt
21|1002|Breckinridge
21|1003|Bullitt
21|1004|Butler
21|1005|Caldwell
21|1006|Calloway
21|1007|Campbell
21|1008|Carlisle
21|1009|Carroll
21|1010|Carter
21|1011|Casey
21|1012|Christian
21|1013|Clark
21|1014|Clay
21|1015|Clinton
21|1016|Crittenden
21|1017|Cumberland
21|1018|Daviess
21|1019|Edmonson
21|1020|Elliott
21|1021|Estill
21|1022|Fayette
21|1023|Fleming
21|1024|Floyd
21|1025|Franklin
21|1026|Fulton
21|1027|Gallatin
21|1028|Garrard
21|1029|Grant
21|1030|Graves
21|1031|Grayson
21|1032|Green
21|1033|Greenup
21|1034|Hancock
21|1035|Hardin
21|1036|Harlan
21|1037|Harrison
21|1038|Hart
21|1039|Henderson
21|1040|Henry
21|1041|Hickman
21|1042|Hopkins
21|1043|Jackson
21|1044|Jefferson
21|1045|Jessamine
21|1046|Johnson
21|1047|Kenton
21|1048|Knott
21|1049|Knox
21|1050|Larue
21|1051|Laurel
21|1052|Lawrence
21|1053|Lee
21|1054|Leslie
21|1055|Letcher
21|1056|Lewis
21|1057|Lincoln
21|1058|Livingston
21|1059|Logan
21|1060|Lyon
21|1061|McCracken
21|1062|McCreary
21|1063|McLean
21|1064|Madison
21|1065|Magoffin
21|1066|Marion
21|1067|Marshall
21|1068|Martin
21|1069|Mason
21|1070|Meade
21|1071|Menifee
21|1072|Mercer
21|1073|Metcalfe
21|1074|Monroe
21|1075|Montgomery
21|1076|Morgan
21|1077|Muhlenberg
21|1078|Nelson
21|1079|Nicholas
21|1080|Ohio
21|1081|Oldham
21|1082|Owen
21|1083|Owsley
21|1084|Pendleton
21|1085|Perry
21|1086|Pike
21|1087|Powell
21|1088|Pulaski
21|1089|Robertson
21|1090|Rockcastle
21|1091|Rowan
21|1092|Russell
21|1093|Scott
21|1094|Shelby
21|1095|Simpson
21|1096|Spencer
21|1097|Taylor
21|1098|Todd
21|1099|Trigg
21|1100|Trimble
21|1101|Union
21|1102|Warren
21|1103|Washington
21|1104|Wayne
21|1105|Webster
21|1106|Whitley
21|1107|Wolfe
21|1108|Woodford
21|5032|Statewide
21|5033|UNKNOWN
22|1109|Acadia
22|1110|Allen
22|1111|Ascension
22|1112|Assumption
22|1113|Avoyelles
22|1114|Beauregard
22|1115|Bienville
22|1116|Bossier
22|1117|Caddo
22|1118|Calcasieu
22|1119|Caldwell
22|1120|Cameron
22|1121|Catahoula
22|1122|Claiborne
22|1123|Concordia
22|1124|De Soto
22|1125|East Baton Rouge
22|1126|East Carroll
22|1127|East Feliciana
22|1128|Evangeline
22|1129|Franklin
22|1130|Grant
22|1131|Iberia
22|1132|Iberville
22|1133|Jackson
22|1134|Jefferson
22|1135|Jefferson Davis
22|1136|Lafayette
22|1137|Lafourche
22|1138|LaSalle
22|1139|Lincoln
22|1140|Livingston
22|1141|Madison
22|1142|Morehouse
22|1143|Natchitoches
22|1144|Orleans
22|1145|Ouachita
22|1146|Plaquemines
22|1147|Pointe Coupee
22|1148|Rapides
22|1149|Red River
22|1150|Richland
22|1151|Sabine
22|1152|St. Bernard
22|1153|St. Charles
22|1154|St. Helena
22|1155|St. James
22|1156|St. John the Baptist
22|1157|St. Landry
22|1158|St. Martin
22|1159|St. Mary
22|1160|St. Tammany
22|1161|Tangipahoa
22|1162|Tensas
22|1163|Terrebonne
22|1164|Union
22|1165|Vermilion
22|1166|Vernon
22|1167|Washington
22|1168|Webster
22|1169|West Baton Rouge
22|1170|West Carroll
22|1171|West Feliciana
22|1172|Winn
22|5034|Statewide
22|5035|UNKNOWN
23|1173|Androscoggin
23|1174|Aroostook
23|1175|Cumberland
23|1176|Franklin
23|1177|Hancock
23|1178|Kennebec
23|1179|Knox
23|1180|Lincoln
23|1181|Oxford
23|1182|Penobscot
23|1183|Piscataquis
23|1184|Sagadahoc
23|1185|Somerset
23|1186|Waldo
23|1187|Washington
23|1188|York
23|5036|Statewide
23|5037|UNKNOWN
24|1189|Allegany
24|1190|Anne Arundel
24|1191|Baltimore
24|1192|Baltimore City
24|1193|Calvert
24|1194|Caroline
24|1195|Carroll
24|1196|Cecil
24|1197|Charles
24|1198|Dorchester
24|1199|Frederick
24|1200|Garrett
24|1201|Harford
24|1202|Howard
24|1203|Kent
24|1204|Montgomery
24|1205|Prince George's
24|1206|Queen Anne's
24|1207|St. Mary's
24|1208|Somerset
24|1209|Talbot
24|1210|Washington
24|1211|Wicomico
24|1212|Worcester
24|5038|Statewide
24|5039|UNKNOWN
25|1213|Barnstable
25|1214|Berkshire
25|1215|Bristol
25|1216|Dukes
25|1217|Essex
25|1218|Franklin
25|1219|Hampden
25|1220|Hampshire
25|1221|Middlesex
25|1222|Nantucket
25|1223|Norfolk
25|1224|Plymouth
25|1225|Suffolk
25|1226|Worcester
25|5040|Statewide
25|5041|UNKNOWN
26|1227|Alcona
26|1228|Alger
26|1229|Allegan
26|1230|Alpena
26|1231|Antrim
26|1232|Arenac
26|1233|Baraga
26|1234|Barry
26|1235|Bay
26|1236|Benzie
26|1237|Berrien
26|1238|Branch
26|1239|Calhoun
26|1240|Cass
26|1241|Charlevoix
26|1242|Cheboygan
26|1243|Chippewa
26|1244|Clare
26|1245|Clinton
26|1246|Crawford
26|1247|Delta
26|1248|Dickinson
26|1249|Eaton
26|1250|Emmet
26|1251|Genesee
26|1252|Gladwin
26|1253|Gogebic
26|1254|Grand Traverse
26|1255|Gratiot
26|1256|Hillsdale
26|1257|Houghton
26|1258|Huron
26|1259|Ingham
26|1260|Ionia
26|1261|Iosco
26|1262|Iron
26|1263|Isabella
26|1264|Jackson
26|1265|Kalamazoo
26|1266|Kalkaska
26|1267|Kent
26|1268|Keweenaw
26|1269|Lake
26|1270|Lapeer
26|1271|Leelanau
26|1272|Lenawee
26|1273|Livingston
26|1274|Luce
26|1275|Mackinac
26|1276|Macomb
26|1277|Manistee
26|1278|Marquette
26|1279|Mason
26|1280|Mecosta
26|1281|Menominee
26|1282|Midland
26|1283|Missaukee
26|1284|Monroe
26|1285|Montcalm
26|1286|Montmorency
26|1287|Muskegon
26|1288|Newaygo
26|1289|Oakland
26|1290|Oceana
26|1291|Ogemaw
26|1292|Ontonagon
26|1293|Osceola
26|1294|Oscoda
26|1295|Otsego
26|1296|Ottawa
26|1297|Presque Isle
26|1298|Roscommon
26|1299|Saginaw
26|1300|St. Clair
26|1301|St. Joseph
26|1302|Sanilac
26|1303|Schoolcraft
26|1304|Shiawassee
26|1305|Tuscola
26|1306|Van Buren
26|1307|Washtenaw
26|1308|Wayne
26|1309|Wexford
26|5042|Statewide
26|5043|UNKNOWN
27|1310|Aitkin
27|1311|Anoka
27|1312|Becker
27|1313|Beltrami
27|1314|Benton
27|1315|Big Stone
27|1316|Blue Earth
27|1317|Brown
27|1318|Carlton
27|1319|Carver
27|1320|Cass
27|1321|Chippewa
27|1322|Chisago
27|1323|Clay
27|1324|Clearwater
27|1325|Cook
27|1326|Cottonwood
27|1327|Crow Wing
27|1328|Dakota
27|1329|Dodge
27|1330|Douglas
27|1331|Faribault
27|1332|Fillmore
27|1333|Freeborn
27|1334|Goodhue
27|1335|Grant
27|1336|Hennepin
27|1337|Houston
27|1338|Hubbard
27|1339|Isanti
27|1340|Itasca
27|1341|Jackson
27|1342|Kanabec
27|1343|Kandiyohi
27|1344|Kittson
27|1345|Koochiching
27|1346|Lac qui Parle
27|1347|Lake
27|1348|Lake of the Woods
27|1349|Le Sueur
27|1350|Lincoln
27|1351|Lyon
27|1352|McLeod
27|1353|Mahnomen
27|1354|Marshall
27|1355|Martin
27|1356|Meeker
27|1357|Mille Lacs
27|1358|Morrison
27|1359|Mower
27|1360|Murray
27|1361|Nicollet
27|1362|Nobles
27|1363|Norman
27|1364|Olmsted
27|1365|Otter Tail
27|1366|Pennington
27|1367|Pine
27|1368|Pipestone
27|1369|Polk
27|1370|Pope
27|1371|Ramsey
27|1372|Red Lake
27|1373|Redwood
27|1374|Renville
27|1375|Rice
27|1376|Rock
27|1377|Roseau
27|1378|St. Louis
27|1379|Scott
27|1380|Sherburne
27|1381|Sibley
27|1382|Stearns
27|1383|Steele
27|1384|Stevens
27|1385|Swift
27|1386|Todd
27|1387|Traverse
27|1388|Wabasha
27|1389|Wadena
27|1390|Waseca
27|1391|Washington
27|1392|Watonwan
27|1393|Wilkin
27|1394|Winona
27|1395|Wright
27|1396|Yellow Medicine
27|5044|Statewide
27|5045|UNKNOWN
28|1397|Adams
28|1398|Alcorn
28|1399|Amite
28|1400|Attala
28|1401|Benton
28|1402|Bolivar
28|1403|Calhoun
28|1404|Carroll
28|1405|Chickasaw
28|1406|Choctaw
28|1407|Claiborne
28|1408|Clarke
28|1409|Clay
28|1410|Coahoma
28|1411|Copiah
28|1412|Covington
28|1413|DeSoto
28|1414|Forrest
28|1415|Franklin
28|1416|George
28|1417|Greene
28|1418|Grenada
28|1419|Hancock
28|1420|Harrison
28|1421|Hinds
28|1422|Holmes
28|1423|Humphreys
28|1424|Issaquena
28|1425|Itawamba
28|1426|Jackson
28|1427|Jasper
28|1428|Jefferson
28|1429|Jefferson Davis
28|1430|Jones
28|1431|Kemper
28|1432|Lafayette
28|1433|Lamar
28|1434|Lauderdale
28|1435|Lawrence
28|1436|Leake
28|1437|Lee
28|1438|Leflore
28|1439|Lincoln
28|1440|Lowndes
28|1441|Madison
28|1442|Marion
28|1443|Marshall
28|1444|Monroe
28|1445|Montgomery
28|1446|Neshoba
28|1447|Newton
28|1448|Noxubee
28|1449|Oktibbeha
28|1450|Panola
28|1451|Pearl River
28|1452|Perry
28|1453|Pike
28|1454|Pontotoc
28|1455|Prentiss
28|1456|Quitman
28|1457|Rankin
28|1458|Scott
28|1459|Sharkey
28|1460|Simpson
28|1461|Smith
28|1462|Stone
28|1463|Sunflower
28|1464|Tallahatchie
28|1465|Tate
28|1466|Tippah
28|1467|Tishomingo
28|1468|Tunica
28|1469|Union
28|1470|Walthall
28|1471|Warren
28|1472|Washington
28|1473|Wayne
28|1474|Webster
28|1475|Wilkinson
28|1476|Winston
28|1477|Yalobusha
28|1478|Yazoo
28|5046|Statewide
28|5047|UNKNOWN
29|1479|Adair
29|1480|Andrew
29|1481|Atchison
29|1482|Audrain
29|1483|Barry
29|1484|Barton
29|1485|Bates
29|1486|Benton
29|1487|Bollinger
29|1488|Boone
29|1489|Buchanan
29|1490|Butler
29|1491|Caldwell
29|1492|Callaway
29|1493|Camden
29|1494|Cape Girardeau
29|1495|Carroll
29|1496|Carter
29|1497|Cass
29|1498|Cedar
29|1499|Chariton
29|1500|Christian
29|1501|Clark
29|1502|Clay
29|1503|Clinton
29|1504|Cole
29|1505|Cooper
29|1506|Crawford
29|1507|Dade
29|1508|Dallas
29|1509|Daviess
29|1510|DeKalb
29|1511|Dent
29|1512|Douglas
29|1513|Dunklin
29|1514|Franklin
29|1515|Gasconade
29|1516|Gentry
29|1517|Greene
29|1518|Grundy
29|1519|Harrison
29|1520|Henry
29|1521|Hickory
29|1522|Holt
29|1523|Howard
29|1524|Howell
29|1525|Iron
29|1526|Jackson
29|1527|Jasper
29|1528|Jefferson
29|1529|Johnson
29|1530|Knox
29|1531|Laclede
29|1532|Lafayette
29|1533|Lawrence
29|1534|Lewis
29|1535|Lincoln
29|1536|Linn
29|1537|Livingston
29|1538|McDonald
29|1539|Macon
29|1540|Madison
29|1541|Maries
29|1542|Marion
29|1543|Mercer
29|1544|Miller
29|1545|Mississippi
29|1546|Moniteau
29|1547|Monroe
29|1548|Montgomery
29|1549|Morgan
29|1550|New Madrid
29|1551|Newton
29|1552|Nodaway
29|1553|Oregon
29|1554|Osage
29|1555|Ozark
29|1556|Pemiscot
29|1557|Perry
29|1558|Pettis
29|1559|Phelps
29|1560|Pike
29|1561|Platte
29|1562|Polk
29|1563|Pulaski
29|1564|Putnam
29|1565|Ralls
29|1566|Randolph
29|1567|Ray
29|1568|Reynolds
29|1569|Ripley
29|1570|St. Charles
29|1571|St. Clair
29|1572|Ste. Genevieve
29|1573|St. Francois
29|1574|St. Louis
29|1575|St. Louis City
29|1576|Saline
29|1577|Schuyler
29|1578|Scotland
29|1579|Scott
29|1580|Shannon
29|1581|Shelby
29|1582|Stoddard
29|1583|Stone
29|1584|Sullivan
29|1585|Taney
29|1586|Texas
29|1587|Vernon
29|1588|Warren
29|1589|Washington
29|1590|Wayne
29|1591|Webster
29|1592|Worth
29|1593|Wright
29|5048|Statewide
29|5049|UNKNOWN
30|1594|Beaverhead
30|1595|Big Horn
30|1596|Blaine
30|1597|Broadwater
30|1598|Carbon
30|1599|Carter
30|1600|Cascade
30|1601|Chouteau
30|1602|Custer
30|1603|Daniels
30|1604|Dawson
30|1605|Deer Lodge
30|1606|Fallon
30|1607|Fergus
30|1608|Flathead
30|1609|Gallatin
30|1610|Garfield
30|1611|Glacier
30|1612|Golden Valley
30|1613|Granite
30|1614|Hill
30|1615|Jefferson
30|1616|Judith Basin
30|1617|Lake
30|1618|Lewis and Clark
30|1619|Liberty
30|1620|Lincoln
30|1621|McCone
30|1622|Madison
30|1623|Meagher
30|1624|Mineral
30|1625|Missoula
30|1626|Musselshell
30|1627|Park
30|1628|Petroleum
30|1629|Phillips
30|1630|Pondera
30|1631|Powder River
30|1632|Powell
30|1633|Prairie
30|1634|Ravalli
30|1635|Richland
30|1636|Roosevelt
30|1637|Rosebud
30|1638|Sanders
30|1639|Sheridan
30|1640|Silver Bow
30|1641|Stillwater
30|1642|Sweet Grass
30|1643|Teton
30|1644|Toole
30|1645|Treasure
30|1646|Valley
30|1647|Wheatland
30|1648|Wibaux
30|1649|Yellowstone
30|5050|Statewide
30|5051|UNKNOWN
31|1650|Adams
31|1651|Antelope
31|1652|Arthur
31|1653|Banner
31|1654|Blaine
31|1655|Boone
31|1656|Box Butte
31|1657|Boyd
31|1658|Brown
31|1659|Buffalo
31|1660|Burt
31|1661|Butler
31|1662|Cass
31|1663|Cedar
31|1664|Chase
31|1665|Cherry
31|1666|Cheyenne
31|1667|Clay
31|1668|Colfax
31|1669|Cuming
31|1670|Custer
31|1671|Dakota
31|1672|Dawes
31|1673|Dawson
31|1674|Deuel
31|1675|Dixon
31|1676|Dodge
31|1677|Douglas
31|1678|Dundy
31|1679|Fillmore
31|1680|Franklin
31|1681|Frontier
31|1682|Furnas
31|1683|Gage
31|1684|Garden
31|1685|Garfield
31|1686|Gosper
31|1687|Grant
31|1688|Greeley
31|1689|Hall
31|1690|Hamilton
31|1691|Harlan
31|1692|Hayes
31|1693|Hitchcock
31|1694|Holt
31|1695|Hooker
31|1696|Howard
31|1697|Jefferson
31|1698|Johnson
31|1699|Kearney
31|1700|Keith
31|1701|Keya Paha
31|1702|Kimball
31|1703|Knox
31|1704|Lancaster
31|1705|Lincoln
31|1706|Logan
31|1707|Loup
31|1708|McPherson
31|1709|Madison
31|1710|Merrick
31|1711|Morrill
31|1712|Nance
31|1713|Nemaha
31|1714|Nuckolls
31|1715|Otoe
31|1716|Pawnee
31|1717|Perkins
31|1718|Phelps
31|1719|Pierce
31|1720|Platte
31|1721|Polk
31|1722|Red Willow
31|1723|Richardson
31|1724|Rock
31|1725|Saline
31|1726|Sarpy
31|1727|Saunders
31|1728|Scotts Bluff
31|1729|Seward
31|1730|Sheridan
31|1731|Sherman
31|1732|Sioux
31|1733|Stanton
31|1734|Thayer
31|1735|Thomas
31|1736|Thurston
31|1737|Valley
31|1738|Washington
31|1739|Wayne
31|1740|Webster
31|1741|Wheeler
31|1742|York
31|5052|Statewide
31|5053|UNKNOWN
32|1743|Carson City
32|1744|Churchill
32|1745|Clark
32|1746|Douglas
32|1747|Elko
32|1748|Esmeralda
32|1749|Eureka
32|1750|Humboldt
32|1751|Lander
32|1752|Lincoln
32|1753|Lyon
32|1754|Mineral
32|1755|Nye
32|1756|Pershing
32|1757|Storey
32|1758|Washoe
32|1759|White Pine
32|5054|Statewide
32|5055|UNKNOWN
33|1760|Belknap
33|1761|Carroll
33|1762|Cheshire
33|1763|Coos
33|1764|Grafton
33|1765|Hillsborough
33|1766|Merrimack
33|1767|Rockingham
33|1768|Strafford
33|1769|Sullivan
33|5056|Statewide
33|5057|UNKNOWN
34|1770|Atlantic
34|1771|Bergen
34|1772|Burlington
34|1773|Camden
34|1774|Cape May
34|1775|Cumberland
34|1776|Essex
34|1777|Gloucester
34|1778|Hudson
34|1779|Hunterdon
34|1780|Mercer
34|1781|Middlesex
34|1782|Monmouth
34|1783|Morris
34|1784|Ocean
34|1785|Passaic
34|1786|Salem
34|1787|Somerset
34|1788|Sussex
34|1789|Union
34|1790|Warren
34|5058|Statewide
34|5059|UNKNOWN
35|1791|Bernalillo
35|1792|Catron
35|1793|Chaves
35|1794|Cibola
35|1795|Colfax
35|1796|Curry
35|1797|De Baca
35|1798|Doña Ana
35|1799|Eddy
35|1800|Grant
35|1801|Guadalupe
35|1802|Harding
35|1803|Hidalgo
35|1804|Lea
35|1805|Lincoln
35|1806|Los Alamos
35|1807|Luna
35|1808|McKinley
35|1809|Mora
35|1810|Otero
35|1811|Quay
35|1812|Rio Arriba
35|1813|Roosevelt
35|1814|Sandoval
35|1815|San Juan
35|1816|San Miguel
35|1817|Santa Fe
35|1818|Sierra
35|1819|Socorro
35|1820|Taos
35|1821|Torrance
35|1822|Union
35|1823|Valencia
35|5060|Statewide
35|5061|UNKNOWN
36|1824|Albany
36|1825|Allegany
36|1826|Broome
36|1827|Cattaraugus
36|1828|Cayuga
36|1829|Chautauqua
36|1830|Chemung
36|1831|Chenango
36|1832|Clinton
36|1833|Columbia
36|1834|Cortland
36|1835|Delaware
36|1836|Dutchess
36|1837|Erie
36|1838|Essex
36|1839|Franklin
36|1840|Fulton
36|1841|Genesee
36|1842|Greene
36|1843|Hamilton
36|1844|Herkimer
36|1845|Jefferson
36|1846|Lewis
36|1847|Livingston
36|1848|Madison
36|1849|Monroe
36|1850|Montgomery
36|1851|Nassau
36|1852|New York City
36|1853|Niagara
36|1854|Oneida
36|1855|Onondaga
36|1856|Ontario
36|1857|Orange
36|1858|Orleans
36|1859|Oswego
36|1860|Otsego
36|1861|Putnam
36|1862|Rensselaer
36|1863|Rockland
36|1864|St. Lawrence
36|1865|Saratoga
36|1866|Schenectady
36|1867|Schoharie
36|1868|Schuyler
36|1869|Seneca
36|1870|Steuben
36|1871|Suffolk
36|1872|Sullivan
36|1873|Tioga
36|1874|Tompkins
36|1875|Ulster
36|1876|Warren
36|1877|Washington
36|1878|Wayne
36|1879|Westchester
36|1880|Wyoming
36|1881|Yates
36|5062|Statewide
36|5063|UNKNOWN
37|1882|Alamance
37|1883|Alexander
37|1884|Alleghany
37|1885|Anson
37|1886|Ashe
37|1887|Avery
37|1888|Beaufort
37|1889|Bertie
37|1890|Bladen
37|1891|Brunswick
37|1892|Buncombe
37|1893|Burke
37|1894|Cabarrus
37|1895|Caldwell
37|1896|Camden
37|1897|Carteret
37|1898|Caswell
37|1899|Catawba
37|1900|Chatham
37|1901|Cherokee
37|1902|Chowan
37|1903|Clay
37|1904|Cleveland
37|1905|Columbus
37|1906|Craven
37|1907|Cumberland
37|1908|Currituck
37|1909|Dare
37|1910|Davidson
37|1911|Davie
37|1912|Duplin
37|1913|Durham
37|1914|Edgecombe
37|1915|Forsyth
37|1916|Franklin
37|1917|Gaston
37|1918|Gates
37|1919|Graham
37|1920|Granville
37|1921|Greene
37|1922|Guilford
37|1923|Halifax
37|1924|Harnett
37|1925|Haywood
37|1926|Henderson
37|1927|Hertford
37|1928|Hoke
37|1929|Hyde
37|1930|Iredell
37|1931|Jackson
37|1932|Johnston
37|1933|Jones
37|1934|Lee
37|1935|Lenoir
37|1936|Lincoln
37|1937|McDowell
37|1938|Macon
37|1939|Madison
37|1940|Martin
37|1941|Mecklenburg
37|1942|Mitchell
37|1943|Montgomery
37|1944|Moore
37|1945|Nash
37|1946|New Hanover
37|1947|Northampton
37|1948|Onslow
37|1949|Orange
37|1950|Pamlico
37|1951|Pasquotank
37|1952|Pender
37|1953|Perquimans
37|1954|Person
37|1955|Pitt
37|1956|Polk
37|1957|Randolph
37|1958|Richmond
37|1959|Robeson
37|1960|Rockingham
37|1961|Rowan
37|1962|Rutherford
37|1963|Sampson
37|1964|Scotland
37|1965|Stanly
37|1966|Stokes
37|1967|Surry
37|1968|Swain
37|1969|Transylvania
37|1970|Tyrrell
37|1971|Union
37|1972|Vance
37|1973|Wake
37|1974|Warren
37|1975|Washington
37|1976|Watauga
37|1977|Wayne
37|1978|Wilkes
37|1979|Wilson
37|1980|Yadkin
37|1981|Yancey
37|5064|Statewide
37|5065|UNKNOWN
38|1982|Adams
38|1983|Barnes
38|1984|Benson
38|1985|Billings
38|1986|Bottineau
38|1987|Bowman
38|1988|Burke
38|1989|Burleigh
38|1990|Cass
38|1991|Cavalier
38|1992|Dickey
38|1993|Divide
38|1994|Dunn
38|1995|Eddy
38|1996|Emmons
38|1997|Foster
38|1998|Golden Valley
38|1999|Grand Forks
38|2000|Grant
38|2001|Griggs
38|2002|Hettinger
38|2003|Kidder
38|2004|LaMoure
38|2005|Logan
38|2006|McHenry
38|2007|McIntosh
38|2008|McKenzie
38|2009|McLean
38|2010|Mercer
38|2011|Morton
38|2012|Mountrail
38|2013|Nelson
38|2014|Oliver
38|2015|Pembina
38|2016|Pierce
38|2017|Ramsey
38|2018|Ransom
38|2019|Renville
38|2020|Richland
38|2021|Rolette
38|2022|Sargent
38|2023|Sheridan
38|2024|Sioux
38|2025|Slope
38|2026|Stark
38|2027|Steele
38|2028|Stutsman
38|2029|Towner
38|2030|Traill
38|2031|Walsh
38|2032|Ward
38|2033|Wells
38|2034|Williams
38|5066|Statewide
38|5067|UNKNOWN
39|2035|Adams
39|2036|Allen
39|2037|Ashland
39|2038|Ashtabula
39|2039|Athens
39|2040|Auglaize
39|2041|Belmont
39|2042|Brown
39|2043|Butler
39|2044|Carroll
39|2045|Champaign
39|2046|Clark
39|2047|Clermont
39|2048|Clinton
39|2049|Columbiana
39|2050|Coshocton
39|2051|Crawford
39|2052|Cuyahoga
39|2053|Darke
39|2054|Defiance
39|2055|Delaware
39|2056|Erie
39|2057|Fairfield
39|2058|Fayette
39|2059|Franklin
39|2060|Fulton
39|2061|Gallia
39|2062|Geauga
39|2063|Greene
39|2064|Guernsey
39|2065|Hamilton
39|2066|Hancock
39|2067|Hardin
39|2068|Harrison
39|2069|Henry
39|2070|Highland
39|2071|Hocking
39|2072|Holmes
39|2073|Huron
39|2074|Jackson
39|2075|Jefferson
39|2076|Knox
39|2077|Lake
39|2078|Lawrence
39|2079|Licking
39|2080|Logan
39|2081|Lorain
39|2082|Lucas
39|2083|Madison
39|2084|Mahoning
39|2085|Marion
39|2086|Medina
39|2087|Meigs
39|2088|Mercer
39|2089|Miami
39|2090|Monroe
39|2091|Montgomery
39|2092|Morgan
39|2093|Morrow
39|2094|Muskingum
39|2095|Noble
39|2096|Ottawa
39|2097|Paulding
39|2098|Perry
39|2099|Pickaway
39|2100|Pike
39|2101|Portage
39|2102|Preble
39|2103|Putnam
39|2104|Richland
39|2105|Ross
39|2106|Sandusky
39|2107|Scioto
39|2108|Seneca
39|2109|Shelby
39|2110|Stark
39|2111|Summit
39|2112|Trumbull
39|2113|Tuscarawas
39|2114|Union
39|2115|Van Wert
39|2116|Vinton
39|2117|Warren
39|2118|Washington
39|2119|Wayne
39|2120|Williams
39|2121|Wood
39|2122|Wyandot
39|5068|Statewide
39|5069|UNKNOWN
40|2123|Adair
40|2124|Alfalfa
40|2125|Atoka
40|2126|Beaver
40|2127|Beckham
40|2128|Blaine
40|2129|Bryan
40|2130|Caddo
40|2131|Canadian
40|2132|Carter
40|2133|Cherokee
40|2134|Choctaw
40|2135|Cimarron
40|2136|Cleveland
40|2137|Coal
40|2138|Comanche
40|2139|Cotton
40|2140|Craig
40|2141|Creek
40|2142|Custer
40|2143|Delaware
40|2144|Dewey
40|2145|Ellis
40|2146|Garfield
40|2147|Garvin
40|2148|Grady
40|2149|Grant
40|2150|Greer
40|2151|Harmon
40|2152|Harper
40|2153|Haskell
40|2154|Hughes
40|2155|Jackson
40|2156|Jefferson
40|2157|Johnston
40|2158|Kay
40|2159|Kingfisher
40|2160|Kiowa
40|2161|Latimer
40|2162|Le Flore
40|2163|Lincoln
40|2164|Logan
40|2165|Love
40|2166|McClain
40|2167|McCurtain
40|2168|McIntosh
40|2169|Major
40|2170|Marshall
40|2171|Mayes
40|2172|Murray
40|2173|Muskogee
40|2174|Noble
40|2175|Nowata
40|2176|Okfuskee
40|2177|Oklahoma
40|2178|Okmulgee
40|2179|Osage
40|2180|Ottawa
40|2181|Pawnee
40|2182|Payne
40|2183|Pittsburg
40|2184|Pontotoc
40|2185|Pottawatomie
40|2186|Pushmataha
40|2187|Roger Mills
40|2188|Rogers
40|2189|Seminole
40|2190|Sequoyah
40|2191|Stephens
40|2192|Texas
40|2193|Tillman
40|2194|Tulsa
40|2195|Wagoner
40|2196|Washington
40|2197|Washita
40|2198|Woods
40|2199|Woodward
40|5070|Statewide
40|5071|UNKNOWN
41|2200|Baker
41|2201|Benton
41|2202|Clackamas
41|2203|Clatsop
41|2204|Columbia
41|2205|Coos
41|2206|Crook
41|2207|Curry
41|2208|Deschutes
41|2209|Douglas
41|2210|Gilliam
41|2211|Grant
41|2212|Harney
41|2213|Hood River
41|2214|Jackson
41|2215|Jefferson
41|2216|Josephine
41|2217|Klamath
41|2218|Lake
41|2219|Lane
41|2220|Lincoln
41|2221|Linn
41|2222|Malheur
41|2223|Marion
41|2224|Morrow
41|2225|Multnomah
41|2226|Polk
41|2227|Sherman
41|2228|Tillamook
41|2229|Umatilla
41|2230|Union
41|2231|Wallowa
41|2232|Wasco
41|2233|Washington
41|2234|Wheeler
41|2235|Yamhill
41|5072|Statewide
41|5073|UNKNOWN
42|2236|Adams
42|2237|Allegheny
42|2238|Armstrong
42|2239|Beaver
42|2240|Bedford
42|2241|Berks
42|2242|Blair
42|2243|Bradford
42|2244|Bucks
42|2245|Butler
42|2246|Cambria
42|2247|Cameron
42|2248|Carbon
42|2249|Centre
42|2250|Chester
42|2251|Clarion
42|2252|Clearfield
42|2253|Clinton
42|2254|Columbia
42|2255|Crawford
42|2256|Cumberland
42|2257|Dauphin
42|2258|Delaware
42|2259|Elk
42|2260|Erie
42|2261|Fayette
42|2262|Forest
42|2263|Franklin
42|2264|Fulton
42|2265|Greene
42|2266|Huntingdon
42|2267|Indiana
42|2268|Jefferson
42|2269|Juniata
42|2270|Lackawanna
42|2271|Lancaster
42|2272|Lawrence
42|2273|Lebanon
42|2274|Lehigh
42|2275|Luzerne
42|2276|Lycoming
42|2277|McKean
42|2278|Mercer
42|2279|Mifflin
42|2280|Monroe
42|2281|Montgomery
42|2282|Montour
42|2283|Northampton
42|2284|Northumberland
42|2285|Perry
42|2286|Philadelphia
42|2287|Pike
42|2288|Potter
42|2289|Schuylkill
42|2290|Snyder
42|2291|Somerset
42|2292|Sullivan
42|2293|Susquehanna
42|2294|Tioga
42|2295|Union
42|2296|Venango
42|2297|Warren
42|2298|Washington
42|2299|Wayne
42|2300|Westmoreland
42|2301|Wyoming
42|2302|York
42|5074|Statewide
42|5075|UNKNOWN
44|2303|Bristol
44|2304|Kent
44|2305|Newport
44|2306|Providence
44|2307|Washington
44|5076|Statewide
44|5077|UNKNOWN
45|2308|Abbeville
45|2309|Aiken
45|2310|Allendale
45|2311|Anderson
45|2312|Bamberg
45|2313|Barnwell
45|2314|Beaufort
45|2315|Berkeley
45|2316|Calhoun
45|2317|Charleston
45|2318|Cherokee
45|2319|Chester
45|2320|Chesterfield
45|2321|Clarendon
45|2322|Colleton
45|2323|Darlington
45|2324|Dillon
45|2325|Dorchester
45|2326|Edgefield
45|2327|Fairfield
45|2328|Florence
45|2329|Georgetown
45|2330|Greenville
45|2331|Greenwood
45|2332|Hampton
45|2333|Horry
45|2334|Jasper
45|2335|Kershaw
45|2336|Lancaster
45|2337|Laurens
45|2338|Lee
45|2339|Lexington
45|2340|McCormick
45|2341|Marion
45|2342|Marlboro
45|2343|Newberry
45|2344|Oconee
45|2345|Orangeburg
45|2346|Pickens
45|2347|Richland
45|2348|Saluda
45|2349|Spartanburg
45|2350|Sumter
45|2351|Union
45|2352|Williamsburg
45|2353|York
45|5078|Statewide
45|5079|UNKNOWN
46|2354|Aurora
46|2355|Beadle
46|2356|Bennett
46|2357|Bon Homme
46|2358|Brookings
46|2359|Brown
46|2360|Brule
46|2361|Buffalo
46|2362|Butte
46|2363|Campbell
46|2364|Charles Mix
46|2365|Clark
46|2366|Clay
46|2367|Codington
46|2368|Corson
46|2369|Custer
46|2370|Davison
46|2371|Day
46|2372|Deuel
46|2373|Dewey
46|2374|Douglas
46|2375|Edmunds
46|2376|Fall River
46|2377|Faulk
46|2378|Grant
46|2379|Gregory
46|2380|Haakon
46|2381|Hamlin
46|2382|Hand
46|2383|Hanson
46|2384|Harding
46|2385|Hughes
46|2386|Hutchinson
46|2387|Hyde
46|2388|Jackson
46|2389|Jerauld
46|2390|Jones
46|2391|Kingsbury
46|2392|Lake
46|2393|Lawrence
46|2394|Lincoln
46|2395|Lyman
46|2396|McCook
46|2397|McPherson
46|2398|Marshall
46|2399|Meade
46|2400|Mellette
46|2401|Miner
46|2402|Minnehaha
46|2403|Moody
46|2404|Pennington
46|2405|Perkins
46|2406|Potter
46|2407|Roberts
46|2408|Sanborn
46|2409|Shannon
46|2410|Spink
46|2411|Stanley
46|2412|Sully
46|2413|Todd
46|2414|Tripp
46|2415|Turner
46|2416|Union
46|2417|Walworth
46|2418|Yankton
46|2419|Ziebach
46|5080|Statewide
46|5081|UNKNOWN
47|2420|Anderson
47|2421|Bedford
47|2422|Benton
47|2423|Bledsoe
47|2424|Blount
47|2425|Bradley
47|2426|Campbell
47|2427|Cannon
47|2428|Carroll
47|2429|Carter
47|2430|Cheatham
47|2431|Chester
47|2432|Claiborne
47|2433|Clay
47|2434|Cocke
47|2435|Coffee
47|2436|Crockett
47|2437|Cumberland
47|2438|Davidson
47|2439|Decatur
47|2440|DeKalb
47|2441|Dickson
47|2442|Dyer
47|2443|Fayette
47|2444|Fentress
47|2445|Franklin
47|2446|Gibson
47|2447|Giles
47|2448|Grainger
47|2449|Greene
47|2450|Grundy
47|2451|Hamblen
47|2452|Hamilton
47|2453|Hancock
47|2454|Hardeman
47|2455|Hardin
47|2456|Hawkins
47|2457|Haywood
47|2458|Henderson
47|2459|Henry
47|2460|Hickman
47|2461|Houston
47|2462|Humphreys
47|2463|Jackson
47|2464|Jefferson
47|2465|Johnson
47|2466|Knox
47|2467|Lake
47|2468|Lauderdale
47|2469|Lawrence
47|2470|Lewis
47|2471|Lincoln
47|2472|Loudon
47|2473|McMinn
47|2474|McNairy
47|2475|Macon
47|2476|Madison
47|2477|Marion
47|2478|Marshall
47|2479|Maury
47|2480|Meigs
47|2481|Monroe
47|2482|Montgomery
47|2483|Moore
47|2484|Morgan
47|2485|Obion
47|2486|Overton
47|2487|Perry
47|2488|Pickett
47|2489|Polk
47|2490|Putnam
47|2491|Rhea
47|2492|Roane
47|2493|Robertson
47|2494|Rutherford
47|2495|Scott
47|2496|Sequatchie
47|2497|Sevier
47|2498|Shelby
47|2499|Smith
47|2500|Stewart
47|2501|Sullivan
47|2502|Sumner
47|2503|Tipton
47|2504|Trousdale
47|2505|Unicoi
47|2506|Union
47|2507|Van Buren
47|2508|Warren
47|2509|Washington
47|2510|Wayne
47|2511|Weakley
47|2512|White
47|2513|Williamson
47|2514|Wilson
47|5082|Statewide
47|5083|UNKNOWN
48|2515|Anderson
48|2516|Andrews
48|2517|Angelina
48|2518|Aransas
48|2519|Archer
48|2520|Armstrong
48|2521|Atascosa
48|2522|Austin
48|2523|Bailey
48|2524|Bandera
48|2525|Bastrop
48|2526|Baylor
48|2527|Bee
48|2528|Bell
48|2529|Bexar
48|2530|Blanco
48|2531|Borden
48|2532|Bosque
48|2533|Bowie
48|2534|Brazoria
48|2535|Brazos
48|2536|Brewster
48|2537|Briscoe
48|2538|Brooks
48|2539|Brown
48|2540|Burleson
48|2541|Burnet
48|2542|Caldwell
48|2543|Calhoun
48|2544|Callahan
48|2545|Cameron
48|2546|Camp
48|2547|Carson
48|2548|Cass
48|2549|Castro
48|2550|Chambers
48|2551|Cherokee
48|2552|Childress
48|2553|Clay
48|2554|Cochran
48|2555|Coke
48|2556|Coleman
48|2557|Collin
48|2558|Collingsworth
48|2559|Colorado
48|2560|Comal
48|2561|Comanche
48|2562|Concho
48|2563|Cooke
48|2564|Coryell
48|2565|Cottle
48|2566|Crane
48|2567|Crockett
48|2568|Crosby
48|2569|Culberson
48|2570|Dallam
48|2571|Dallas
48|2572|Dawson
48|2573|Deaf Smith
48|2574|Delta
48|2575|Denton
48|2576|DeWitt
48|2577|Dickens
48|2578|Dimmit
48|2579|Donley
48|2580|Duval
48|2581|Eastland
48|2582|Ector
48|2583|Edwards
48|2584|Ellis
48|2585|El Paso
48|2586|Erath
48|2587|Falls
48|2588|Fannin
48|2589|Fayette
48|2590|Fisher
48|2591|Floyd
48|2592|Foard
48|2593|Fort Bend
48|2594|Franklin
48|2595|Freestone
48|2596|Frio
48|2597|Gaines
48|2598|Galveston
48|2599|Garza
48|2600|Gillespie
48|2601|Glasscock
48|2602|Goliad
48|2603|Gonzales
48|2604|Gray
48|2605|Grayson
48|2606|Gregg
48|2607|Grimes
48|2608|Guadalupe
48|2609|Hale
48|2610|Hall
48|2611|Hamilton
48|2612|Hansford
48|2613|Hardeman
48|2614|Hardin
48|2615|Harris
48|2616|Harrison
48|2617|Hartley
48|2618|Haskell
48|2619|Hays
48|2620|Hemphill
48|2621|Henderson
48|2622|Hidalgo
48|2623|Hill
48|2624|Hockley
48|2625|Hood
48|2626|Hopkins
48|2627|Houston
48|2628|Howard
48|2629|Hudspeth
48|2630|Hunt
48|2631|Hutchinson
48|2632|Irion
48|2633|Jack
48|2634|Jackson
48|2635|Jasper
48|2636|Jeff Davis
48|2637|Jefferson
48|2638|Jim Hogg
48|2639|Jim Wells
48|2640|Johnson
48|2641|Jones
48|2642|Karnes
48|2643|Kaufman
48|2644|Kendall
48|2645|Kenedy
48|2646|Kent
48|2647|Kerr
48|2648|Kimble
48|2649|King
48|2650|Kinney
48|2651|Kleberg
48|2652|Knox
48|2653|Lamar
48|2654|Lamb
48|2655|Lampasas
48|2656|La Salle
48|2657|Lavaca
48|2658|Lee
48|2659|Leon
48|2660|Liberty
48|2661|Limestone
48|2662|Lipscomb
48|2663|Live Oak
48|2664|Llano
48|2665|Loving
48|2666|Lubbock
48|2667|Lynn
48|2668|McCulloch
48|2669|McLennan
48|2670|McMullen
48|2671|Madison
48|2672|Marion
48|2673|Martin
48|2674|Mason
48|2675|Matagorda
48|2676|Maverick
48|2677|Medina
48|2678|Menard
48|2679|Midland
48|2680|Milam
48|2681|Mills
48|2682|Mitchell
48|2683|Montague
48|2684|Montgomery
48|2685|Moore
48|2686|Morris
48|2687|Motley
48|2688|Nacogdoches
48|2689|Navarro
48|2690|Newton
48|2691|Nolan
48|2692|Nueces
48|2693|Ochiltree
48|2694|Oldham
48|2695|Orange
48|2696|Palo Pinto
48|2697|Panola
48|2698|Parker
48|2699|Parmer
48|2700|Pecos
48|2701|Polk
48|2702|Potter
48|2703|Presidio
48|2704|Rains
48|2705|Randall
48|2706|Reagan
48|2707|Real
48|2708|Red River
48|2709|Reeves
48|2710|Refugio
48|2711|Roberts
48|2712|Robertson
48|2713|Rockwall
48|2714|Runnels
48|2715|Rusk
48|2716|Sabine
48|2717|San Augustine
48|2718|San Jacinto
48|2719|San Patricio
48|2720|San Saba
48|2721|Schleicher
48|2722|Scurry
48|2723|Shackelford
48|2724|Shelby
48|2725|Sherman
48|2726|Smith
48|2727|Somervell
48|2728|Starr
48|2729|Stephens
48|2730|Sterling
48|2731|Stonewall
48|2732|Sutton
48|2733|Swisher
48|2734|Tarrant
48|2735|Taylor
48|2736|Terrell
48|2737|Terry
48|2738|Throckmorton
48|2739|Titus
48|2740|Tom Green
48|2741|Travis
48|2742|Trinity
48|2743|Tyler
48|2744|Upshur
48|2745|Upton
48|2746|Uvalde
48|2747|Val Verde
48|2748|Van Zandt
48|2749|Victoria
48|2750|Walker
48|2751|Waller
48|2752|Ward
48|2753|Washington
48|2754|Webb
48|2755|Wharton
48|2756|Wheeler
48|2757|Wichita
48|2758|Wilbarger
48|2759|Willacy
48|2760|Williamson
48|2761|Wilson
48|2762|Winkler
48|2763|Wise
48|2764|Wood
48|2765|Yoakum
48|2766|Young
48|2767|Zapata
48|2768|Zavala
48|5084|Statewide
48|5085|UNKNOWN
49|2769|Beaver
49|2770|Box Elder
49|2771|Cache
49|2772|Carbon
49|2773|Daggett
49|2774|Davis
49|2775|Duchesne
49|2776|Emery
49|2777|Garfield
49|2778|Grand
49|2779|Iron
49|2780|Juab
49|2781|Kane
49|2782|Millard
49|2783|Morgan
49|2784|Piute
49|2785|Rich
49|2786|Salt Lake
49|2787|San Juan
49|2788|Sanpete
49|2789|Sevier
49|2790|Summit
49|2791|Tooele
49|2792|Uintah
49|2793|Utah
49|2794|Wasatch
49|2795|Washington
49|2796|Wayne
49|2797|Weber
49|5086|Statewide
49|5087|UNKNOWN
50|2798|Addison
50|2799|Bennington
50|2800|Caledonia
50|2801|Chittenden
50|2802|Essex
50|2803|Franklin
50|2804|Grand Isle
50|2805|Lamoille
50|2806|Orange
50|2807|Orleans
50|2808|Rutland
50|2809|Washington
50|2810|Windham
50|2811|Windsor
50|5088|Statewide
50|5089|UNKNOWN
51|2812|Accomack
51|2813|Albemarle
51|2814|Alexandria City
51|2815|Alleghany
51|2816|Amelia
51|2817|Amherst
51|2818|Appomattox
51|2819|Arlington
51|2820|Augusta
51|2821|Bath
51|2822|Bedford
51|2823|Bedford City
51|2824|Bland
51|2825|Botetourt
51|2826|Bristol City
51|2827|Brunswick
51|2828|Buchanan
51|2829|Buckingham
51|2830|Buena Vista City
51|2831|Campbell
51|2832|Caroline
51|2833|Carroll
51|2834|Charles City
51|2835|Charlotte
51|2836|Charlottesville City
51|2837|Chesapeake City
51|2838|Chesterfield
51|2839|Clarke
51|2840|Clifton Forge City
51|2841|Colonial Heights City
51|2842|Covington City
51|2843|Craig
51|2844|Culpeper
51|2845|Cumberland
51|2846|Danville City
51|2847|Dickenson
51|2848|Dinwiddie
51|2849|Emporia City
51|2850|Essex
51|2851|Fairfax
51|2852|Fairfax City
51|2853|Falls Church City
51|2854|Fauquier
51|2855|Floyd
51|2856|Fluvanna
51|2857|Franklin
51|2858|Franklin City
51|2859|Frederick
51|2860|Fredericksburg City
51|2861|Galax City
51|2862|Giles
51|2863|Gloucester
51|2864|Goochland
51|2865|Grayson
51|2866|Greene
51|2867|Greensville
51|2868|Halifax
51|2869|Hampton City
51|2870|Hanover
51|2871|Harrisonburg City
51|2872|Henrico
51|2873|Henry
51|2874|Highland
51|2875|Hopewell City
51|2876|Isle of Wight
51|2877|James City
51|2878|King George
51|2879|King William
51|2880|King and Queen
51|2881|Lancaster
51|2882|Lee
51|2883|Lexington City
51|2884|Loudoun
51|2885|Louisa
51|2886|Lunenburg
51|2887|Lynchburg City
51|2888|Madison
51|2889|Manassas City
51|2890|Manassas Park City
51|2891|Martinsville City
51|2892|Mathews
51|2893|Mecklenburg
51|2894|Middlesex
51|2895|Montgomery
51|2896|Nelson
51|2897|New Kent
51|2898|Newport News City
51|2899|Norfolk City
51|2900|Northampton
51|2901|Northumberland
51|2902|Norton City
51|2903|Nottoway
51|2904|Orange
51|2905|Page
51|2906|Patrick
51|2907|Petersburg City
51|2908|Pittsylvania
51|2909|Poquoson City
51|2910|Portsmouth City
51|2911|Powhatan
51|2912|Prince Edward
51|2913|Prince George
51|2914|Prince William
51|2915|Pulaski
51|2916|Radford City
51|2917|Rappahannock
51|2918|Richmond
51|2919|Richmond City
51|2920|Roanoke
51|2921|Roanoke City
51|2922|Rockbridge
51|2923|Rockingham
51|2924|Russell
51|2925|Salem City
51|2926|Scott
51|2927|Shenandoah
51|2928|Smyth
51|2929|Southampton
51|2930|Spotsylvania
51|2931|Stafford
51|2932|Staunton City
51|2933|Suffolk City
51|2934|Surry
51|2935|Sussex
51|2936|Tazewell
51|2937|Virginia Beach City
51|2938|Warren
51|2939|Washington
51|2940|Waynesboro City
51|2941|Westmoreland
51|2942|Williamsburg City
51|2943|Winchester City
51|2944|Wise
51|2945|Wythe
51|2946|York
51|5090|Statewide
51|5091|UNKNOWN
53|2947|Adams
53|2948|Asotin
53|2949|Benton
53|2950|Chelan
53|2951|Clallam
53|2952|Clark
53|2953|Columbia
53|2954|Cowlitz
53|2955|Douglas
53|2956|Ferry
53|2957|Franklin
53|2958|Garfield
53|2959|Grant
53|2960|Grays Harbor
53|2961|Island
53|2962|Jefferson
53|2963|King
53|2964|Kitsap
53|2965|Kittitas
53|2966|Klickitat
53|2967|Lewis
53|2968|Lincoln
53|2969|Mason
53|2970|Okanogan
53|2971|Pacific
53|2972|Pend Oreille
53|2973|Pierce
53|2974|San Juan
53|2975|Skagit
53|2976|Skamania
53|2977|Snohomish
53|2978|Spokane
53|2979|Stevens
53|2980|Thurston
53|2981|Wahkiakum
53|2982|Walla Walla
53|2983|Whatcom
53|2984|Whitman
53|2985|Yakima
53|5092|Statewide
53|5093|UNKNOWN
54|2986|Barbour
54|2987|Berkeley
54|2988|Boone
54|2989|Braxton
54|2990|Brooke
54|2991|Cabell
54|2992|Calhoun
54|2993|Clay
54|2994|Doddridge
54|2995|Fayette
54|2996|Gilmer
54|2997|Grant
54|2998|Greenbrier
54|2999|Hampshire
54|3000|Hancock
54|3001|Hardy
54|3002|Harrison
54|3003|Jackson
54|3004|Jefferson
54|3005|Kanawha
54|3006|Lewis
54|3007|Lincoln
54|3008|Logan
54|3009|McDowell
54|3010|Marion
54|3011|Marshall
54|3012|Mason
54|3013|Mercer
54|3014|Mineral
54|3015|Mingo
54|3016|Monongalia
54|3017|Monroe
54|3018|Morgan
54|3019|Nicholas
54|3020|Ohio
54|3021|Pendleton
54|3022|Pleasants
54|3023|Pocahontas
54|3024|Preston
54|3025|Putnam
54|3026|Raleigh
54|3027|Randolph
54|3028|Ritchie
54|3029|Roane
54|3030|Summers
54|3031|Taylor
54|3032|Tucker
54|3033|Tyler
54|3034|Upshur
54|3035|Wayne
54|3036|Webster
54|3037|Wetzel
54|3038|Wirt
54|3039|Wood
54|3040|Wyoming
54|5094|Statewide
54|5095|UNKNOWN
55|3041|Adams
55|3042|Ashland
55|3043|Barron
55|3044|Bayfield
55|3045|Brown
55|3046|Buffalo
55|3047|Burnett
55|3048|Calumet
55|3049|Chippewa
55|3050|Clark
55|3051|Columbia
55|3052|Crawford
55|3053|Dane
55|3054|Dodge
55|3055|Door
55|3056|Douglas
55|3057|Dunn
55|3058|Eau Claire
55|3059|Florence
55|3060|Fond du Lac
55|3061|Forest
55|3062|Grant
55|3063|Green
55|3064|Green Lake
55|3065|Iowa
55|3066|Iron
55|3067|Jackson
55|3068|Jefferson
55|3069|Juneau
55|3070|Kenosha
55|3071|Kewaunee
55|3072|La Crosse
55|3073|Lafayette
55|3074|Langlade
55|3075|Lincoln
55|3076|Manitowoc
55|3077|Marathon
55|3078|Marinette
55|3079|Marquette
55|3080|Menominee
55|3081|Milwaukee
55|3082|Monroe
55|3083|Oconto
55|3084|Oneida
55|3085|Outagamie
55|3086|Ozaukee
55|3087|Pepin
55|3088|Pierce
55|3089|Polk
55|3090|Portage
55|3091|Price
55|3092|Racine
55|3093|Richland
55|3094|Rock
55|3095|Rusk
55|3096|St. Croix
55|3097|Sauk
55|3098|Sawyer
55|3099|Shawano
55|3100|Sheboygan
55|3101|Taylor
55|3102|Trempealeau
55|3103|Vernon
55|3104|Vilas
55|3105|Walworth
55|3106|Washburn
55|3107|Washington
55|3108|Waukesha
55|3109|Waupaca
55|3110|Waushara
55|3111|Winnebago
55|3112|Wood
55|5096|Statewide
55|5097|UNKNOWN
56|3113|Albany
56|3114|Big Horn
56|3115|Campbell
56|3116|Carbon
56|3117|Converse
56|3118|Crook
56|3119|Fremont
56|3120|Goshen
56|3121|Hot Springs
56|3122|Johnson
56|3123|Laramie
56|3124|Lincoln
56|3125|Natrona
56|3126|Niobrara
56|3127|Park
56|3128|Platte
56|3129|Sheridan
56|3130|Sublette
56|3131|Sweetwater
56|3132|Teton
56|3133|Uinta
56|3134|Washakie
56|3135|Weston
56|5098|Statewide
56|5099|UNKNOWN
57|3136|Adjuntas
57|3137|Aguada
57|3138|Aguadilla
57|3139|Aguas Buenas
57|3140|Aibonito
57|3141|Añasco
57|3142|Arecibo
57|3143|Arroyo
57|3144|Barceloneta
57|3145|Barranquitas
57|3146|Bayamón
57|3147|Cabo Rojo
57|3148|Caguas
57|3149|Camuy
57|3150|Canóvanas
57|3151|Carolina
57|3152|Cataño
57|3153|Cayey
57|3154|Ceiba
57|3155|Ciales
57|3156|Cidra
57|3157|Coamo
57|3158|Comerío
57|3159|Corozal
57|3160|Culebra
57|3161|Dorado
57|3162|Fajardo
57|3163|Florida
57|3164|Guánica
57|3165|Guayama
57|3166|Guayanilla
57|3167|Guaynabo
57|3168|Gurabo
57|3169|Hatillo
57|3170|Hormigueros
57|3171|Humacao
57|3172|Isabela
57|3173|Jayuya
57|3174|Juana Díaz
57|3175|Juncos
57|3176|Lajas
57|3177|Lares
57|3178|Las Marías
57|3179|Las Piedras
57|3180|Loíza
57|3181|Luquillo
57|3182|Manatí
57|3183|Maricao
57|3184|Maunabo
57|3185|Mayagüez
57|3186|Moca
57|3187|Morovis
57|3188|Naguabo
57|3189|Naranjito
57|3190|Orocovis
57|3191|Patillas
57|3192|Peñuelas
57|3193|Ponce
57|3194|Quebradillas
57|3195|Rincón
57|3196|Río Grande
57|3197|Sabana Grande
57|3198|Salinas
57|3199|San Germán
57|3200|San Juan
57|3201|San Lorenzo
57|3202|San Sebastián
57|3203|Santa Isabel
57|3204|Toa Alta
57|3205|Toa Baja
57|3206|Trujillo Alto
57|3207|Utuado
57|3208|Vega Alta
57|3209|Vega Baja
57|3210|Vieques
57|3211|Villalba
57|3212|Yabucoa
57|3213|Yauco
57|5100|Statewide
57|5101|UNKNOWN
57|5102|N/A
101|3382|Provincewide
101|3537|UNKNOWN
101|3569|N/A
101|3214|Acadia
101|3215|Athabasca
101|3216|Barrhead
101|3217|Beaver
101|3218|Big Lakes
101|3219|Bighorn
101|3220|Birch Hills
101|3221|Bonnyville
101|3222|Brazeau
101|3223|Camrose
101|3224|Cardston
101|3225|City of Airdrie
101|3226|City of Beaumont
101|3227|City of Brooks
101|3228|City of Calgary
101|3229|City of Camrose
101|3230|City of Chestermere
101|3231|City of Cold Lake
101|3232|City of Edmonton
101|3233|City of Fort Saskatchewan
101|3234|City of Grande Prairie
101|3235|City of Lacombe
101|3236|City of Leduc
101|3237|City of Lethbridge
101|3238|City of Lloydminster
101|3239|City of Medicine Hat
101|3240|City of Red Deer
101|3241|City of Spruce Grove
101|3242|City of St. Albert
101|3243|City of Wetaskiwin
101|3244|Clear Hills
101|3245|Clearwater
101|3246|Crowsnest Pass
101|3247|Cypress
101|3248|Fairview
101|3249|Flagstaff
101|3250|Foothills
101|3251|Forty Mile
101|3252|Grande Prairie
101|3253|Greenview
101|3254|Improvement District No. 12
101|3255|Improvement District No. 13
101|3256|Improvement District No. 24
101|3257|Improvement District No. 25
101|3258|Improvement District No. 4
101|3259|Improvement District No. 9
101|3260|Jasper
101|3261|Kananaskis
101|3262|Kneehill
101|3263|Lac La Biche
101|3264|Lac Ste. Anne
101|3265|Lacombe
101|3266|Lamont
101|3267|Leduc
101|3268|Lesser Slave River
101|3269|Lethbridge
101|3270|Mackenzie
101|3271|Minburn
101|3272|Mountain View
101|3273|Newell
101|3274|Northern Lights
101|3275|Northern Sunrise
101|3276|Opportunity
101|3277|Paintearth
101|3278|Parkland
101|3279|Peace
101|3280|Pincher Creek
101|3281|Ponoka
101|3282|Provost
101|3283|Ranchland
101|3284|Red Deer
101|3285|Rocky View
101|3286|Saddle Hills
101|3287|Smoky Lake
101|3288|Smoky River
101|3289|Special Area No. 2
101|3290|Special Area No. 3
101|3291|Special Area No. 4
101|3292|Spirit River
101|3293|St. Paul
101|3294|Starland
101|3295|Stettler
101|3296|Strathcona
101|3297|Sturgeon
101|3298|Taber
101|3299|Thorhild
101|3300|Town of Banff
101|3301|Town of Canmore
101|3302|Town of Cochrane
101|3303|Town of Okotoks
101|3304|Two Hills
101|3305|Vermilion River
101|3306|Vulcan
101|3307|Wainwright
101|3308|Warner
101|3309|Westlock
101|3310|Wetaskiwin
101|3312|Wheatland
101|3313|Willow Creek
101|3314|Wood Buffalo
101|3315|Woodlands
101|3316|Yellowhead
102|5103|Provincewide
102|5104|UNKNOWN
102|5105|N/A
102|3317|Alberni-Clayoquot
102|3318|Bulkley-Nechako
102|3319|Capital
102|3320|Cariboo
102|3321|Central Coast
102|3322|Central Kootenay
102|3323|Central Okanagan
102|3324|Columbia-Shuswap
102|3325|Comox Valley
102|3326|Cowichan Valley
102|3327|East Kootenay
102|3328|Fraser Valley
102|3329|Fraser-Fort George
102|3330|Greater Vancouver
102|3331|Kitimat-Stikine
102|3332|Kootenay Boundary
102|3333|Mount Waddington
102|3334|Nanaimo
102|3335|North Okanagan
102|3336|Northern Rockies
102|3337|Okanagan-Similkameen
102|3338|Peace River
102|3339|Powell River
102|3340|Skeena-Queen Charlotte
102|3341|Squamish-Lillooet
102|3342|Stikine
102|3343|Strathcona
102|3344|Sunshine Coast
102|3345|Thompson-Nicola
103|5106|Provincewide
103|5107|UNKNOWN
103|5108|N/A
103|3346|Central
103|3347|Eastman
103|3348|Interlake
103|3349|Northern
103|3350|Parkland
103|3351|Pembina Valley
103|3352|Westman
103|3353|Winnipeg
104|5109|Provincewide
104|5110|UNKNOWN
104|5111|N/A
104|3354|Albert
104|3355|Carleton
104|3356|Charlotte
104|3357|Gloucester
104|3358|Kent
104|3359|Kings
104|3360|Madawaska
104|3361|Northumberland
104|3362|Queens
104|3363|Restigouche
104|3364|Saint John
104|3365|Sunbury
104|3366|Victoria
104|3367|Westmorland
104|3368|York
105|5112|Provincewide
105|5113|UNKNOWN
105|5114|N/A
105|3369|Avalon Peninsula
105|3370|Burin Peninsula
105|3371|South Coast
105|3372|St. George's
105|3373|Humber District
105|3374|Central Newfoundland
105|3375|Bonavista/Trinity
105|3376|Notre Dame Bay
105|3377|Northern Peninsula
105|3378|Labrador
105|3379|Nunatsiavut
106|5115|Provincewide
106|5116|UNKNOWN
106|5117|N/A
106|3380|Dehcho
106|3381|Inuvik
106|3383|North Slave
106|3384|Sahtu
106|3385|South Slave
107|5118|Provincewide
107|5119|UNKNOWN
107|5120|N/A
107|3386|Annapolis
107|3387|Antigonish
107|3388|Cape Breton
107|3389|Colchester
107|3390|Cumberland
107|3391|Digby
107|3392|Guysborough
107|3393|Halifax
107|3394|Hants
107|3395|Inverness
107|3396|Kings
107|3397|Lunenburg
107|3398|Pictou
107|3399|Queens
107|3400|Richmond
107|3401|Shelburne
107|3402|Victoria
107|3403|Yarmouth
108|5121|Provincewide
108|5122|UNKNOWN
108|5123|N/A
108|3404|Kitikmeot
108|3405|Kivalliq
108|3406|Qikiqtaaluk
109|5124|Provincewide
109|5125|UNKNOWN
109|3407|Algoma
109|3408|Brant
109|3409|Bruce
109|3410|Chatham-Kent
109|3411|Cochrane
109|3412|Dufferin
109|3413|Durham
109|3414|Elgin
109|3415|Essex
109|3416|Frontenac
109|3417|Greater Sudbury
109|3418|Grey
109|3419|Haldimand
109|3420|Haliburton
109|3421|Halton
109|3422|Hamilton
109|3423|Hastings
109|3424|Huron
109|3425|Kawartha Lakes
109|3426|Kenora
109|3427|Lambton
109|3428|Lanark
109|3429|Leeds and Grenville
109|3430|Lennox and Addington
109|3431|Manitoulin
109|3432|Middlesex
109|3433|Muskoka
109|3434|Niagara
109|3435|Nipissing
109|3436|Norfolk
109|3437|Northumberland
109|3438|Ottawa
109|3439|Oxford
109|3440|Parry Sound
109|3441|Peel
109|3442|Perth
109|3443|Peterborough
109|3444|Prescott and Russell
109|3445|Prince Edward
109|3446|Rainy River
109|3447|Renfrew
109|3448|Simcoe
109|3449|Stormont Dundas and Glengarry
109|3450|Sudbury
109|3451|Thunder Bay
109|3452|Timiskaming
109|3453|Toronto
109|3454|Waterloo
109|3455|Wellington
109|3456|York
110|5126|Provincewide
110|5127|UNKNOWN
110|5128|N/A
110|3457|Kings
110|3458|Prince
110|3459|Queens
111|5129|Provincewide
111|5130|UNKNOWN
111|5131|N/A
111|3460|Abitibi-Témiscamingue
111|3461|Bas-Saint-Laurent
111|3462|Capitale-Nationale
111|3463|Centre-du-Québec
111|3464|Chaudière-Appalaches
111|3465|Côte-Nord
111|3466|Estrie
111|3467|Gaspésie–Îles-de-la-Madeleine
111|3468|Lanaudière
111|3469|Laurentides
111|3470|Laval
111|3471|Mauricie
111|3472|Montérégie
111|3473|Montréal
111|3474|Nord-du-Québec
111|3475|Outaouais
111|3476|Saguenay–Lac-Saint-Jean
112|5132|Provincewide
112|5133|UNKNOWN
112|5134|N/A
112|3477|Rural Municipality No. 1
112|3478|Rural Municipality No. 2
112|3479|Rural Municipality No. 3
112|3480|Rural Municipality No. 4
112|3481|Rural Municipality No. 5
112|3482|Rural Municipality No. 6
112|3483|Rural Municipality No. 7
112|3484|Rural Municipality No. 8
112|3486|Rural Municipality No. 9
112|3487|Rural Municipality No. 10
112|3488|Rural Municipality No. 11
112|3489|Rural Municipality No. 12
112|3490|Rural Municipality No. 13
112|3491|Rural Municipality No. 14
112|3492|Rural Municipality No. 15
112|3493|Rural Municipality No. 16
112|3494|Rural Municipality No. 17
112|3495|Rural Municipality No. 18
112|3496|Rural Municipality No. 19
112|3497|Rural Municipality No. 20
112|3498|Rural Municipality No. 21
112|3499|Rural Municipality No. 22
112|3500|Rural Municipality No. 23
112|3501|Rural Municipality No. 24
112|3502|Rural Municipality No. 25
112|3503|Rural Municipality No. 26
112|3504|Rural Municipality No. 27
112|3505|Rural Municipality No. 28
112|3506|Rural Municipality No. 29
112|3507|Rural Municipality No. 30
112|3508|Rural Municipality No. 31
112|3509|Rural Municipality No. 32
112|3510|Rural Municipality No. 33
112|3511|Rural Municipality No. 34
112|3512|Rural Municipality No. 35
112|3513|Rural Municipality No. 36
112|3514|Rural Municipality No. 37
112|3515|Rural Municipality No. 38
112|3516|Rural Municipality No. 39
112|3517|Rural Municipality No. 40
112|3518|Rural Municipality No. 41
112|3519|Rural Municipality No. 42
112|3520|Rural Municipality No. 43
112|3521|Rural Municipality No. 44
112|3522|Rural Municipality No. 45
112|3523|Rural Municipality No. 46
112|3524|Rural Municipality No. 47
112|3525|Rural Municipality No. 48
112|3526|Rural Municipality No. 49
112|3527|Rural Municipality No. 50
112|3528|Rural Municipality No. 51
112|3529|Rural Municipality No. 52
112|3530|Rural Municipality No. 53
112|3531|Rural Municipality No. 54
112|3532|Rural Municipality No. 55
112|3533|Rural Municipality No. 56
112|3534|Rural Municipality No. 57
112|3535|Rural Municipality No. 58
112|3536|Rural Municipality No. 59
112|3538|Rural Municipality No. 60
112|3539|Rural Municipality No. 61
112|3540|Rural Municipality No. 62
112|3541|Rural Municipality No. 63
112|3542|Rural Municipality No. 64
112|3543|Rural Municipality No. 65
112|3544|Rural Municipality No. 66
112|3545|Rural Municipality No. 67
112|3546|Rural Municipality No. 68
112|3547|Rural Municipality No. 69
112|3548|Rural Municipality No. 70
112|3549|Rural Municipality No. 71
112|3550|Rural Municipality No. 72
112|3551|Rural Municipality No. 73
112|3552|Rural Municipality No. 74
112|3553|Rural Municipality No. 75
112|3554|Rural Municipality No. 76
112|3555|Rural Municipality No. 77
112|3556|Rural Municipality No. 78
112|3557|Rural Municipality No. 79
112|3558|Rural Municipality No. 80
112|3559|Rural Municipality No. 81
112|3560|Rural Municipality No. 82
112|3561|Rural Municipality No. 83
112|3562|Rural Municipality No. 84
112|3563|Rural Municipality No. 85
112|3564|Rural Municipality No. 86
112|3565|Rural Municipality No. 87
112|3566|Rural Municipality No. 88
112|3567|Rural Municipality No. 89
112|3568|Rural Municipality No. 90
112|3570|Rural Municipality No. 91
112|3571|Rural Municipality No. 92
112|3572|Rural Municipality No. 93
112|3573|Rural Municipality No. 94
112|3574|Rural Municipality No. 95
112|3575|Rural Municipality No. 96
112|3576|Rural Municipality No. 97
112|3577|Rural Municipality No. 98
112|3578|Rural Municipality No. 99
112|3579|Rural Municipality No. 100
112|3580|Rural Municipality No. 101
112|3581|Rural Municipality No. 102
112|3582|Rural Municipality No. 103
112|3583|Rural Municipality No. 104
112|3584|Rural Municipality No. 105
112|3585|Rural Municipality No. 106
112|3586|Rural Municipality No. 107
112|3587|Rural Municipality No. 108
112|3588|Rural Municipality No. 109
112|3589|Rural Municipality No. 110
112|3590|Rural Municipality No. 111
112|3591|Rural Municipality No. 112
112|3592|Rural Municipality No. 113
112|3593|Rural Municipality No. 114
112|3594|Rural Municipality No. 115
112|3595|Rural Municipality No. 116
112|3596|Rural Municipality No. 117
112|3597|Rural Municipality No. 118
112|3598|Rural Municipality No. 119
112|3599|Rural Municipality No. 120
112|3600|Rural Municipality No. 121
112|3601|Rural Municipality No. 122
112|3602|Rural Municipality No. 123
112|3603|Rural Municipality No. 124
112|3604|Rural Municipality No. 125
112|3605|Rural Municipality No. 126
112|3606|Rural Municipality No. 127
112|3607|Rural Municipality No. 128
112|3608|Rural Municipality No. 129
112|3609|Rural Municipality No. 130
112|3610|Rural Municipality No. 131
112|3611|Rural Municipality No. 132
112|3612|Rural Municipality No. 133
112|3613|Rural Municipality No. 134
112|3614|Rural Municipality No. 135
112|3615|Rural Municipality No. 136
112|3616|Rural Municipality No. 137
112|3617|Rural Municipality No. 138
112|3618|Rural Municipality No. 139
112|3619|Rural Municipality No. 140
112|3620|Rural Municipality No. 141
112|3621|Rural Municipality No. 142
112|3622|Rural Municipality No. 143
112|3623|Rural Municipality No. 144
112|3624|Rural Municipality No. 145
112|3625|Rural Municipality No. 146
112|3626|Rural Municipality No. 147
112|3627|Rural Municipality No. 148
112|3628|Rural Municipality No. 149
112|3629|Rural Municipality No. 150
112|3630|Rural Municipality No. 151
112|3631|Rural Municipality No. 152
112|3632|Rural Municipality No. 153
112|3633|Rural Municipality No. 154
112|3634|Rural Municipality No. 155
112|3635|Rural Municipality No. 156
112|3636|Rural Municipality No. 157
112|3637|Rural Municipality No. 158
112|3638|Rural Municipality No. 159
112|3639|Rural Municipality No. 160
112|3640|Rural Municipality No. 161
112|3641|Rural Municipality No. 162
112|3642|Rural Municipality No. 163
112|3643|Rural Municipality No. 164
112|3644|Rural Municipality No. 165
112|3645|Rural Municipality No. 166
112|3646|Rural Municipality No. 167
112|3647|Rural Municipality No. 168
112|3648|Rural Municipality No. 169
112|3649|Rural Municipality No. 170
112|3650|Rural Municipality No. 171
112|3651|Rural Municipality No. 172
112|3652|Rural Municipality No. 173
112|3653|Rural Municipality No. 174
112|3654|Rural Municipality No. 175
112|3655|Rural Municipality No. 176
112|3656|Rural Municipality No. 177
112|3657|Rural Municipality No. 178
112|3658|Rural Municipality No. 179
112|3659|Rural Municipality No. 180
112|3660|Rural Municipality No. 181
112|3661|Rural Municipality No. 182
112|3662|Rural Municipality No. 183
112|3663|Rural Municipality No. 184
112|3664|Rural Municipality No. 185
112|3665|Rural Municipality No. 186
112|3666|Rural Municipality No. 187
112|3667|Rural Municipality No. 188
112|3668|Rural Municipality No. 189
112|3669|Rural Municipality No. 190
112|3670|Rural Municipality No. 191
112|3671|Rural Municipality No. 192
112|3672|Rural Municipality No. 193
112|3673|Rural Municipality No. 194
112|3674|Rural Municipality No. 195
112|3675|Rural Municipality No. 196
112|3676|Rural Municipality No. 197
112|3677|Rural Municipality No. 198
112|3678|Rural Municipality No. 199
112|3679|Rural Municipality No. 200
112|3680|Rural Municipality No. 201
112|3681|Rural Municipality No. 202
112|3682|Rural Municipality No. 203
112|3683|Rural Municipality No. 204
112|3684|Rural Municipality No. 205
112|3685|Rural Municipality No. 206
112|3686|Rural Municipality No. 207
112|3687|Rural Municipality No. 208
112|3688|Rural Municipality No. 209
112|3689|Rural Municipality No. 210
112|3690|Rural Municipality No. 211
112|3691|Rural Municipality No. 212
112|3692|Rural Municipality No. 213
112|3693|Rural Municipality No. 214
112|3694|Rural Municipality No. 215
112|3695|Rural Municipality No. 216
112|3696|Rural Municipality No. 217
112|3697|Rural Municipality No. 218
112|3698|Rural Municipality No. 219
112|3699|Rural Municipality No. 220
112|3700|Rural Municipality No. 221
112|3701|Rural Municipality No. 222
112|3702|Rural Municipality No. 223
112|3703|Rural Municipality No. 224
112|3704|Rural Municipality No. 225
112|3705|Rural Municipality No. 226
112|3706|Rural Municipality No. 227
112|3707|Rural Municipality No. 228
112|3708|Rural Municipality No. 229
112|3709|Rural Municipality No. 230
112|3710|Rural Municipality No. 231
112|3711|Rural Municipality No. 232
112|3712|Rural Municipality No. 233
112|3713|Rural Municipality No. 234
112|3714|Rural Municipality No. 235
112|3715|Rural Municipality No. 236
112|3716|Rural Municipality No. 237
112|3717|Rural Municipality No. 238
112|3718|Rural Municipality No. 239
112|3719|Rural Municipality No. 240
112|3720|Rural Municipality No. 241
112|3721|Rural Municipality No. 242
112|3722|Rural Municipality No. 243
112|3723|Rural Municipality No. 244
112|3724|Rural Municipality No. 245
112|3725|Rural Municipality No. 246
112|3726|Rural Municipality No. 247
112|3727|Rural Municipality No. 248
112|3728|Rural Municipality No. 249
112|3729|Rural Municipality No. 250
112|3730|Rural Municipality No. 251
112|3731|Rural Municipality No. 252
112|3732|Rural Municipality No. 253
112|3733|Rural Municipality No. 254
112|3734|Rural Municipality No. 255
112|3735|Rural Municipality No. 256
112|3736|Rural Municipality No. 257
112|3737|Rural Municipality No. 258
112|3738|Rural Municipality No. 259
112|3739|Rural Municipality No. 260
112|3740|Rural Municipality No. 261
112|3741|Rural Municipality No. 262
112|3742|Rural Municipality No. 263
112|3743|Rural Municipality No. 264
112|3744|Rural Municipality No. 265
112|3745|Rural Municipality No. 266
112|3746|Rural Municipality No. 267
112|3747|Rural Municipality No. 268
112|3748|Rural Municipality No. 269
112|3749|Rural Municipality No. 270
112|3750|Rural Municipality No. 271
112|3751|Rural Municipality No. 272
112|3752|Rural Municipality No. 273
112|3753|Rural Municipality No. 274
112|3754|Rural Municipality No. 275
112|3755|Rural Municipality No. 276
112|3756|Rural Municipality No. 277
112|3757|Rural Municipality No. 278
112|3758|Rural Municipality No. 279
112|3759|Rural Municipality No. 280
112|3760|Rural Municipality No. 281
112|3761|Rural Municipality No. 282
112|3762|Rural Municipality No. 283
112|3763|Rural Municipality No. 284
112|3764|Rural Municipality No. 285
112|3765|Rural Municipality No. 286
112|3766|Rural Municipality No. 287
112|3767|Rural Municipality No. 288
112|3768|Rural Municipality No. 289
112|3769|Rural Municipality No. 290
112|3770|Rural Municipality No. 291
112|3771|Rural Municipality No. 292
112|3772|Rural Municipality No. 293
112|3773|Rural Municipality No. 294
112|3774|Rural Municipality No. 295
112|3775|Rural Municipality No. 296
112|3776|Rural Municipality No. 297
112|3777|Rural Municipality No. 298
112|3778|Rural Municipality No. 299
112|3779|Rural Municipality No. 300
112|3780|Rural Municipality No. 301
113|5135|Provincewide
113|5136|UNKNOWN
113|5137|N/A
181|3781|St. Croix
181|3782|St. John
181|3783|St. Thomas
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
