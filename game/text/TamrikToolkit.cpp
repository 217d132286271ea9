/*
 * Turns the device's locale and region codes into English names, and holds small coordinate and
 * logging helpers. A locale code is cut into lower-case subtags and the first one is looked up in
 * a language table, while Chinese is told apart further by script or region. A region code is
 * upper-cased and looked up in a country table. The text components compare the language names as
 * plain strings, so changing a spelling here changes which translation they pick.
 */
#include "game/text/TamrikToolkit.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/render/Camera.h"

namespace {

// One row of a lookup table. Both views point at string literals, which live as long as the
// program, so a name can be handed out as a view. Language codes must be written in lower case and
// country codes in upper case, because the lookups fold their input that way and then compare
// exactly.
struct Named {
    std::string_view code;
    std::string_view name;
};

// Primary language subtags (ISO 639-1, and the older codes some devices still report).
constexpr Named kLanguages[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

// ISO 3166-1 regions by their English short names.
constexpr Named kCountries[] = {
    {"AD", "Andorra"},
    {"AE", "United Arab Emirates"},
    {"AF", "Afghanistan"},
    {"AG", "Antigua and Barbuda"},
    {"AI", "Anguilla"},
    {"AL", "Albania"},
    {"AM", "Armenia"},
    {"AO", "Angola"},
    {"AQ", "Antarctica"},
    {"AR", "Argentina"},
    {"AS", "American Samoa"},
    {"AT", "Austria"},
    {"AU", "Australia"},
    {"AW", "Aruba"},
    {"AX", "Åland Islands"},
    {"AZ", "Azerbaijan"},
    {"BA", "Bosnia and Herzegovina"},
    {"BB", "Barbados"},
    {"BD", "Bangladesh"},
    {"BE", "Belgium"},
    {"BF", "Burkina Faso"},
    {"BG", "Bulgaria"},
    {"BH", "Bahrain"},
    {"BI", "Burundi"},
    {"BJ", "Benin"},
    {"BL", "Saint Barthélemy"},
    {"BM", "Bermuda"},
    {"BN", "Brunei"},
    {"BO", "Bolivia"},
    {"BQ", "Bonaire, Sint Eustatius and Saba"},
    {"BR", "Brazil"},
    {"BS", "Bahamas"},
    {"BT", "Bhutan"},
    {"BV", "Bouvet Island"},
    {"BW", "Botswana"},
    {"BY", "Belarus"},
    {"BZ", "Belize"},
    {"CA", "Canada"},
    {"CC", "Cocos (Keeling) Islands"},
    {"CD", "Congo (DRC)"},
    {"CF", "Central African Republic"},
    {"CG", "Congo"},
    {"CH", "Switzerland"},
    {"CI", "Côte d'Ivoire"},
    {"CK", "Cook Islands"},
    {"CL", "Chile"},
    {"CM", "Cameroon"},
    {"CN", "China"},
    {"CO", "Colombia"},
    {"CR", "Costa Rica"},
    {"CU", "Cuba"},
    {"CV", "Cabo Verde"},
    {"CW", "Curaçao"},
    {"CX", "Christmas Island"},
    {"CY", "Cyprus"},
    {"CZ", "Czechia"},
    {"DE", "Germany"},
    {"DJ", "Djibouti"},
    {"DK", "Denmark"},
    {"DM", "Dominica"},
    {"DO", "Dominican Republic"},
    {"DZ", "Algeria"},
    {"EC", "Ecuador"},
    {"EE", "Estonia"},
    {"EG", "Egypt"},
    {"EH", "Western Sahara"},
    {"ER", "Eritrea"},
    {"ES", "Spain"},
    {"ET", "Ethiopia"},
    {"FI", "Finland"},
    {"FJ", "Fiji"},
    {"FK", "Falkland Islands"},
    {"FM", "Micronesia"},
    {"FO", "Faroe Islands"},
    {"FR", "France"},
    {"GA", "Gabon"},
    {"GB", "United Kingdom"},
    {"GD", "Grenada"},
    {"GE", "Georgia"},
    {"GF", "French Guiana"},
    {"GG", "Guernsey"},
    {"GH", "Ghana"},
    {"GI", "Gibraltar"},
    {"GL", "Greenland"},
    {"GM", "Gambia"},
    {"GN", "Guinea"},
    {"GP", "Guadeloupe"},
    {"GQ", "Equatorial Guinea"},
    {"GR", "Greece"},
    {"GS", "South Georgia and the South Sandwich Islands"},
    {"GT", "Guatemala"},
    {"GU", "Guam"},
    {"GW", "Guinea-Bissau"},
    {"GY", "Guyana"},
    {"HK", "Hong Kong"},
    {"HM", "Heard Island and McDonald Islands"},
    {"HN", "Honduras"},
    {"HR", "Croatia"},
    {"HT", "Haiti"},
    {"HU", "Hungary"},
    {"ID", "Indonesia"},
    {"IE", "Ireland"},
    {"IL", "Israel"},
    {"IM", "Isle of Man"},
    {"IN", "India"},
    {"IO", "British Indian Ocean Territory"},
    {"IQ", "Iraq"},
    {"IR", "Iran"},
    {"IS", "Iceland"},
    {"IT", "Italy"},
    {"JE", "Jersey"},
    {"JM", "Jamaica"},
    {"JO", "Jordan"},
    {"JP", "Japan"},
    {"KE", "Kenya"},
    {"KG", "Kyrgyzstan"},
    {"KH", "Cambodia"},
    {"KI", "Kiribati"},
    {"KM", "Comoros"},
    {"KN", "Saint Kitts and Nevis"},
    {"KP", "North Korea"},
    {"KR", "South Korea"},
    {"KW", "Kuwait"},
    {"KY", "Cayman Islands"},
    {"KZ", "Kazakhstan"},
    {"LA", "Laos"},
    {"LB", "Lebanon"},
    {"LC", "Saint Lucia"},
    {"LI", "Liechtenstein"},
    {"LK", "Sri Lanka"},
    {"LR", "Liberia"},
    {"LS", "Lesotho"},
    {"LT", "Lithuania"},
    {"LU", "Luxembourg"},
    {"LV", "Latvia"},
    {"LY", "Libya"},
    {"MA", "Morocco"},
    {"MC", "Monaco"},
    {"MD", "Moldova"},
    {"ME", "Montenegro"},
    {"MF", "Saint Martin"},
    {"MG", "Madagascar"},
    {"MH", "Marshall Islands"},
    {"MK", "North Macedonia"},
    {"ML", "Mali"},
    {"MM", "Myanmar"},
    {"MN", "Mongolia"},
    {"MO", "Macao"},
    {"MP", "Northern Mariana Islands"},
    {"MQ", "Martinique"},
    {"MR", "Mauritania"},
    {"MS", "Montserrat"},
    {"MT", "Malta"},
    {"MU", "Mauritius"},
    {"MV", "Maldives"},
    {"MW", "Malawi"},
    {"MX", "Mexico"},
    {"MY", "Malaysia"},
    {"MZ", "Mozambique"},
    {"NA", "Namibia"},
    {"NC", "New Caledonia"},
    {"NE", "Niger"},
    {"NF", "Norfolk Island"},
    {"NG", "Nigeria"},
    {"NI", "Nicaragua"},
    {"NL", "Netherlands"},
    {"NO", "Norway"},
    {"NP", "Nepal"},
    {"NR", "Nauru"},
    {"NU", "Niue"},
    {"NZ", "New Zealand"},
    {"OM", "Oman"},
    {"PA", "Panama"},
    {"PE", "Peru"},
    {"PF", "French Polynesia"},
    {"PG", "Papua New Guinea"},
    {"PH", "Philippines"},
    {"PK", "Pakistan"},
    {"PL", "Poland"},
    {"PM", "Saint Pierre and Miquelon"},
    {"PN", "Pitcairn"},
    {"PR", "Puerto Rico"},
    {"PS", "Palestine"},
    {"PT", "Portugal"},
    {"PW", "Palau"},
    {"PY", "Paraguay"},
    {"QA", "Qatar"},
    {"RE", "Réunion"},
    {"RO", "Romania"},
    {"RS", "Serbia"},
    {"RU", "Russia"},
    {"RW", "Rwanda"},
    {"SA", "Saudi Arabia"},
    {"SB", "Solomon Islands"},
    {"SC", "Seychelles"},
    {"SD", "Sudan"},
    {"SE", "Sweden"},
    {"SG", "Singapore"},
    {"SH", "Saint Helena, Ascension and Tristan da Cunha"},
    {"SI", "Slovenia"},
    {"SJ", "Svalbard and Jan Mayen"},
    {"SK", "Slovakia"},
    {"SL", "Sierra Leone"},
    {"SM", "San Marino"},
    {"SN", "Senegal"},
    {"SO", "Somalia"},
    {"SR", "Suriname"},
    {"SS", "South Sudan"},
    {"ST", "Sao Tome and Principe"},
    {"SV", "El Salvador"},
    {"SX", "Sint Maarten"},
    {"SY", "Syria"},
    {"SZ", "Eswatini"},
    {"TC", "Turks and Caicos Islands"},
    {"TD", "Chad"},
    {"TF", "French Southern Territories"},
    {"TG", "Togo"},
    {"TH", "Thailand"},
    {"TJ", "Tajikistan"},
    {"TK", "Tokelau"},
    {"TL", "Timor-Leste"},
    {"TM", "Turkmenistan"},
    {"TN", "Tunisia"},
    {"TO", "Tonga"},
    {"TR", "Turkey"},
    {"TT", "Trinidad and Tobago"},
    {"TV", "Tuvalu"},
    {"TW", "Taiwan"},
    {"TZ", "Tanzania"},
    {"UA", "Ukraine"},
    {"UG", "Uganda"},
    {"UM", "United States Minor Outlying Islands"},
    {"US", "United States"},
    {"UY", "Uruguay"},
    {"UZ", "Uzbekistan"},
    {"VA", "Vatican City"},
    {"VC", "Saint Vincent and the Grenadines"},
    {"VE", "Venezuela"},
    {"VG", "British Virgin Islands"},
    {"VI", "U.S. Virgin Islands"},
    {"VN", "Vietnam"},
    {"VU", "Vanuatu"},
    {"WF", "Wallis and Futuna"},
    {"WS", "Samoa"},
    {"YE", "Yemen"},
    {"YT", "Mayotte"},
    {"ZA", "South Africa"},
    {"ZM", "Zambia"},
    {"ZW", "Zimbabwe"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char can be
    // negative, so each byte goes through unsigned char first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "zh_Hant-TW.UTF-8@x" -> {"zh", "hant", "tw"}.
std::vector<std::string> Subtags(std::string_view locale) {
    // Cuts at the first '.' or '@'. When neither occurs, find_first_of returns npos and substr
    // keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> tags;
    std::size_t start = 0;
    // start may equal the size after a trailing separator: for "zh-" the second pass begins at 3,
    // finds no further separator, skips the empty piece and leaves through the break.
    while (start <= locale.size()) {
        const std::size_t end = locale.find_first_of("-_", start);
        const std::size_t stop = end == std::string_view::npos ? locale.size() : end;
        // Empty pieces are dropped, so "zh__TW" still gives zh and tw. An empty locale gives no
        // tags at all, which LanguageOf has to test before it reads the first one.
        if (stop > start) tags.push_back(Lower(locale.substr(start, stop - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return tags;
}

// Expects the tags already in lower case, with the language itself at index 0, which both loops
// skip. The script is searched through all the tags before any region is considered, so
// "zh-Hant-CN" is traditional although its region alone would make it simplified. Merging the two
// loops would let whichever tag comes first decide.
std::string_view ChineseOf(const std::vector<std::string>& tags) {
    for (std::size_t i = 1; i < tags.size(); ++i) {
        if (tags[i] == "hans") return "ChineseSimplified";
        if (tags[i] == "hant") return "ChineseTraditional";
    }
    // Reached only when no script was named. "zh-HK" matches hk and is traditional; "zh-US"
    // matches neither group and ends as plain "Chinese", which the text components show in
    // traditional characters.
    for (std::size_t i = 1; i < tags.size(); ++i) {
        if (tags[i] == "cn" || tags[i] == "sg") return "ChineseSimplified";
        if (tags[i] == "tw" || tags[i] == "hk" || tags[i] == "mo") return "ChineseTraditional";
    }
    return "Chinese";
}

}  // namespace

engine::Vec3 TamrikToolkit::PrintWorldToScreenPoint(engine::Vec3 v, const engine::Camera& cam) {
    return cam.WorldToScreenPoint(v);
}

// Mirrors y about the screen height and leaves x as it is: on a screen 1920 pixels high, y 100
// becomes 1820. The same formula also converts back, as 1920 - 1820 is 100.
engine::Vec2 TamrikToolkit::ScreenToGUIPoint(engine::Vec2 v) {
    return {v.x, static_cast<float>(engine::Screen::height()) - v.y};
}

void TamrikToolkit::DebugLog(std::string_view str) {
    engine::Log::Debug(str);
}

// Nothing is cached here: each call asks the platform again and parses the answer, then copies the
// resulting view into a string the caller owns.
std::string TamrikToolkit::GetLanguage() {
    return std::string(LanguageOf(engine::Application::systemLanguage()));
}

std::string TamrikToolkit::GetCountry() {
    return CountryOf(engine::Application::region());
}

// Outside Chinese only the primary subtag counts, so "pt-BR" and "pt-PT" both give "Portuguese".
// Every return path yields a view of a string literal, never of the local tags, so the result
// stays valid after they are destroyed.
std::string_view TamrikToolkit::LanguageOf(std::string_view localeCode) {
    const std::vector<std::string> tags = Subtags(localeCode);
    if (tags.empty()) return "Unknown";
    // Chinese has no row in the table, so without this branch its locales would come out as
    // "Unknown". The table holds two-letter codes; the three-letter forms are accepted for Chinese
    // alone.
    if (tags[0] == "zh" || tags[0] == "zho" || tags[0] == "chi") return ChineseOf(tags);
    // Several codes may share one name, as "he" and "iw" do for Hebrew, but a code should appear
    // once: the scan stops at its first match.
    for (const Named& language : kLanguages)
        if (language.code == tags[0]) return language.name;
    return "Unknown";
}

// Returns an owned string, unlike LanguageOf, because the fallback is the code built in this
// function and a view of it would dangle. "us" is found as "United States", while "xk" has no row
// and comes back as "XK".
std::string TamrikToolkit::CountryOf(std::string_view regionCode) {
    // Tested first because an empty code would match no row and be returned as an empty string
    // instead of a name.
    if (regionCode.empty()) return "Unknown";
    std::string code(regionCode);
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The comparison is exact, which is why the copy was upper-cased first; the fallback below
    // returns that upper-cased copy, not the caller's spelling.
    for (const Named& country : kCountries)
        if (country.code == code) return std::string(country.name);
    return code;
}
