/*
 * Converts a view setting to a link fragment of "key=value" parts joined by '&', and back. Reading
 * cleans the text, cuts it at each '&' and lets ReadPart apply the parts in turn to a copy of the
 * setting shown, so a later good part overrides an earlier one with the same key. The keys are
 * spelled out both in ReadPart and in ViewLinkFragment and must stay the same in both. A new
 * option also has to enter the comparison operator.
 */
#include "ViewLink.h"

#include "SliderUnits.h"

#include <utility>

namespace sim {

namespace {

// A position has at most six digits: longer numbers are out of every range anyway, and the
// limit keeps the arithmetic far from overflow.
constexpr std::size_t kMaxDigits = 6;
// Reading and writing share these two words. The match is exact, so "ON" is refused.
constexpr std::string_view kOn = "on";
constexpr std::string_view kOff = "off";

// Signs are refused like other non-digits. Leading zeros are accepted but count towards the limit:
// "000540" is 540, "0000540" is nothing.
std::optional<int> WholeNumber(std::string_view text)
{
    if (text.empty() || text.size() > kMaxDigits)
        return std::nullopt;
    int number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        number = number * 10 + (c - '0');
    }
    return number;
}

std::optional<int> PositionIn(Slider slider, std::string_view text)
{
    const std::optional<int> number = WholeNumber(text);
    const PositionRange range = SliderPositionRange(slider);
    if (!number || *number < range.first || *number > range.last)
        return std::nullopt;
    return number;
}

// No value means a bad word, which the caller must be able to tell from "off".
std::optional<bool> Switch(std::string_view text)
{
    if (text == kOn)
        return true;
    if (text == kOff)
        return false;
    return std::nullopt;
}

// Applies one part "key=value" to the view; false when the part is bad.
bool ReadPart(std::string_view key, std::string_view value, ViewSetting& view)
{
    const std::pair<std::string_view, Slider> sliders[] = {
        {"field", Slider::Field}, {"spread", Slider::Spread}, {"divergence", Slider::Divergence}};
    for (const auto& [name, slider] : sliders) {
        if (key != name)
            continue;
        // The view is touched only once the value has passed, so a bad part leaves what was there.
        // A known key returns here either way and is not tried against the later tables.
        const std::optional<int> position = PositionIn(slider, value);
        if (position)
            view.positions = WithPosition(slider, view.positions, *position);
        return position.has_value();
    }
    // Pointers to members let one loop serve all the plain on/off options.
    const std::pair<std::string_view, bool ViewSetting::*> switches[] = {
        {"values", &ViewSetting::values},
        {"grid", &ViewSetting::grid},
        {"colours", &ViewSetting::coloursByMomentum},
        {"marks", &ViewSetting::timeMarks},
        {"circle", &ViewSetting::circle},
        {"construction", &ViewSetting::construction}};
    for (const auto& [name, member] : switches) {
        if (key != name)
            continue;
        const std::optional<bool> on = Switch(value);
        if (on)
            view.*member = *on;
        return on.has_value();
    }
    if (key == "screen") {
        // Shown at a row, or off (its row then stays as it was).
        if (value == kOff) {
            view.screen = false;
            return true;
        }
        // "screen=on" fails here because it is no number: the screen is turned on by naming its
        // row, as in "screen=540".
        const std::optional<int> row = WholeNumber(value);
        if (!row || *row < kFirstScreenRow || *row > kLastScreenRow)
            return false;
        view.screen = true;
        view.screenRow = *row;
        return true;
    }
    return false;
}

std::string_view OnOff(bool on)
{
    return on ? kOn : kOff;
}

} // namespace

// The row counts even while the screen is off, so two views that differ only in a hidden row are
// unequal.
bool operator==(const ViewSetting& a, const ViewSetting& b)
{
    return a.positions == b.positions && a.values == b.values && a.screen == b.screen
        && a.screenRow == b.screenRow && a.grid == b.grid && a.coloursByMomentum == b.coloursByMomentum
        && a.timeMarks == b.timeMarks && a.circle == b.circle && a.construction == b.construction;
}

// The result points into the link, which must outlive it. A link that ends in '#' gives an empty
// fragment, not none.
std::optional<std::string_view> LinkFragment(std::string_view link)
{
    const std::size_t hash = link.find('#');
    if (hash == std::string_view::npos)
        return std::nullopt;
    return link.substr(hash + 1);
}

std::optional<ViewSetting> ReadViewLink(std::string_view link, const ViewSetting& shown)
{
    // As a browser takes an address: without tabs and line ends, without spaces and controls at its end.
    std::string text;
    text.reserve(link.size());
    for (const char c : link)
        if (c != '\t' && c != '\n' && c != '\r')
            text += c;
    // Without the cast, bytes above 0x7F would be negative where char is signed, and the end of a
    // UTF-8 character would be cut off as a control character.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.pop_back();
    std::string_view fragment = text;
    while (!fragment.empty() && fragment.front() == '#')
        fragment.remove_prefix(1);
    ViewSetting view = shown;
    bool anyGood = false;
    while (!fragment.empty()) {
        const std::size_t end = fragment.find('&');
        const std::string_view part = fragment.substr(0, end);
        // Each round takes one part off the front. "field=2013&&grid=on" gives three parts, and
        // the empty middle one is skipped for want of a '='.
        fragment = end == std::string_view::npos ? std::string_view() : fragment.substr(end + 1);
        const std::size_t equals = part.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The |= calls ReadPart for every part that has a '='; a short-circuiting || would stop
        // applying parts after the first good one. The cut is at the first '=', so "grid=on=1" has
        // the value "on=1" and is refused.
        anyGood |= ReadPart(part.substr(0, equals), part.substr(equals + 1), view);
    }
    if (!anyGood)
        return std::nullopt;
    return view;
}

std::string ViewLinkFragment(const ViewSetting& view)
{
    std::string fragment = "#field=" + std::to_string(view.positions.field);
    fragment += "&spread=" + std::to_string(view.positions.spread);
    fragment += "&divergence=" + std::to_string(view.positions.divergence);
    fragment += "&values=";
    fragment += OnOff(view.values);
    fragment += "&screen=";
    // With the screen off its row is not written, and whoever reads the link keeps their own row.
    fragment += view.screen ? std::to_string(view.screenRow) : std::string(kOff);
    fragment += "&grid=";
    fragment += OnOff(view.grid);
    fragment += "&colours=";
    fragment += OnOff(view.coloursByMomentum);
    fragment += "&marks=";
    fragment += OnOff(view.timeMarks);
    fragment += "&circle=";
    fragment += OnOff(view.circle);
    fragment += "&construction=";
    fragment += OnOff(view.construction);
    return fragment;
}

} // namespace sim
