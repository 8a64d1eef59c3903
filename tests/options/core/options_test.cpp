/*
 * Checks the rules behind the options window: which colours and language a session ends up with,
 * how the colour picker changes one field, and how a step of the aspect ratio redraws the map. The
 * tests call plain functions on a Session, with a scripted platform answering the picker and a
 * recording surface catching the drawing. The ratio is followed through a written and reread
 * session file as well, since its limits apply on reading and not while stepping.
 */
#include "options/Options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "datafiles/SessionFile.h"
#include "mapdisplay/RecordingSurface.h"
#include "platform/ScriptedPlatform.h"
#include "support/InDirectory.h"
#include "support/Operations.h"

namespace corvex {
namespace {

using namespace corvex::testing;

const std::filesystem::path kWindowFixtures = std::filesystem::path(CORVEX_FIXTURES) / "window";
// The redraw test searches for lines of this colour to prove that the rose is absent, so it has to
// stay equal to the colour the rose is drawn in; otherwise that search finds nothing whatever is
// drawn.
constexpr double kCompassSpoke = 16746632;

// The tests fill this with bare brace lists, so the order of the fields is part of every expected
// value: reordering them would silently swap colours.
struct Colours {
    Colour day, night, unlimited, critical, adjacent;
};

Colours ColoursOf(const Session& s) {
    return {s.DayColor, s.NightColor, s.UnlimitedColor, s.CriticalColor, s.AdjacentColor};
}

void SetColours(Session& s, const Colours& c) {
    s.DayColor = c.day;
    s.NightColor = c.night;
    s.UnlimitedColor = c.unlimited;
    s.CriticalColor = c.critical;
    s.AdjacentColor = c.adjacent;
}

// The checks are non-fatal, so one run reports every field that differs.
void ExpectColours(const Session& s, const Colours& c) {
    const Colours got = ColoursOf(s);
    EXPECT_EQ(got.day, c.day);
    EXPECT_EQ(got.night, c.night);
    EXPECT_EQ(got.unlimited, c.unlimited);
    EXPECT_EQ(got.critical, c.critical);
    EXPECT_EQ(got.adjacent, c.adjacent);
}

// Zero counts as not set. Night is the exception in effect: its 0 is left alone, because black is
// a valid night colour here.
TEST(OptionsOpening, ZeroColoursTakeTheirReplacementsAndNightStaysBlack) {
    Session s;
    PrepareOptions(s);
    ExpectColours(s, {65280, 0, 255, 16776960, 16711680});

    // Colours already set are kept, whatever they are.
    const Colours chosen{1, 2, 3, 4, 208931};
    // None of these is zero, so a second preparation must leave all five as they are.
    SetColours(s, chosen);
    PrepareOptions(s);
    ExpectColours(s, chosen);
}

// The match is exact: "ES" in capitals and " es" with a leading space both fall back to "en", as
// does the empty text.
TEST(OptionsOpening, AnyLanguageButFrenchOrSpanishBecomesEnglish) {
    const struct {
        const char* held;
        const char* after;
    } cases[] = {{"", "en"}, {"es", "es"}, {"fr", "fr"}, {"en", "en"}, {"de", "en"}, {"ES", "en"}, {" es", "en"}};
    for (const auto& c : cases) {
        Session s;
        s.MapsLanguage = c.held;
        PrepareOptions(s);
        EXPECT_EQ(s.MapsLanguage, c.after) << '"' << c.held << '"';
    }
}

// This set differs from the replacements for zero colours in two places: night is 986895 instead
// of 0, and adjacent is 33023 instead of 16711680. The fields start non-zero to show that they are
// overwritten, not merely filled in.
TEST(OptionsColours, DefaultsHaveTheirOwnSetAndLeaveLanguageAndAspect) {
    Session s;
    SetColours(s, {1, 2, 3, 4, 5});
    s.MapsLanguage = "fr";
    s.AspectRatio = 1.2f;
    SetDefaultColours(s);
    ExpectColours(s, {65280, 986895, 255, 16776960, 33023});
    EXPECT_EQ(s.MapsLanguage, "fr");
    EXPECT_EQ(s.AspectRatio, 1.2f);
}

TEST(OptionsColours, ThePickerStartsFromTheFieldUnderItsTitleAndCancellingKeepsIt) {
    const struct {
        PlotColour which;
        const char* title;
    } cases[] = {
        {PlotColour::Day, "Get Day pattern color"},
        {PlotColour::Night, "Get Night pattern color"},
        {PlotColour::Unlimited, "Get Unlimited pattern color"},
        {PlotColour::Critical, "Get Critical pattern color"},
        {PlotColour::Adjacent, "Get first adjacent pattern color"},
    };
    for (const auto& c : cases) {
        Session s;
        // Five different values, so a picker wired to the wrong field would show up in the
        // starting colour.
        SetColours(s, {11, 12, 13, 14, 15});
        const Colours before = ColoursOf(s);
        const Colour start = ColourField(s, c.which);
        ScriptedPlatform platform;

        // A cancelled picker returns the field's present colour, so the caller can use the result
        // without asking whether anything was chosen.
        platform.colourPickerAnswers = false;
        EXPECT_EQ(PickPlotColour(s, platform, c.which), start) << c.title;
        ExpectColours(s, before);

        platform.colourPickerAnswers = true;
        platform.colourPickerColour = 4227327;
        EXPECT_EQ(PickPlotColour(s, platform, c.which), 4227327) << c.title;
        EXPECT_EQ(ColourField(s, c.which), 4227327) << c.title;

        // Fatal, because the lines below index both openings. The second one starts from the same
        // colour as the first, since the cancelled one changed nothing.
        ASSERT_EQ(platform.colourPickerOpenings.size(), 2u);
        EXPECT_EQ(platform.colourPickerOpenings[0].first, c.title);
        EXPECT_EQ(platform.colourPickerOpenings[0].second, start);
        EXPECT_EQ(platform.colourPickerOpenings[1].second, start);
    }
}

// The cases are the colours of both default sets plus 16777215. That value is also the background
// returned for dark text, so any other result counts as the dark background.
TEST(OptionsColours, LabelsOfLightColoursGetADarkBackground) {
    const struct {
        Colour text;
        bool dark;
    } cases[] = {{65280, true}, {16776960, true}, {16777215, true}, {33023, true},
                 {0, false},    {986895, false},  {255, false},     {16711680, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableBackground(c.text) != 16777215, c.dark) << c.text;
    }
}

// A step multiplies or divides by 1.01 instead of adding a fixed amount: 0.75 / 1.01 =
// 0.74257425..., shown with seven significant digits. The arithmetic is done in double and rounded
// to float once, which the exact comparison depends on.
TEST(AspectSteps, OneStepEitherWayFromThreeQuarters) {
    const struct {
        AspectStep step;
        const char* text;
    } cases[] = {{AspectStep::Wider, "0.7575"}, {AspectStep::Narrower, "0.7425743"}};
    for (const auto& c : cases) {
        Session s;
        s.AspectRatio = 0.75f;
        ScriptedPlatform platform;
        RecordingSurface surface;
        StepAspect(s, surface, platform, c.step);
        EXPECT_EQ(AspectText(s), c.text);
        EXPECT_EQ(s.AspectRatio, static_cast<float>(c.step == AspectStep::Wider ? 0.75 * 1.01 : 0.75 / 1.01));
    }
}

TEST(AspectSteps, NoLimitsWhileRunningAndTheFileReaderHoldsTheRatioAtTheNextStart) {
    // The session file is written under this temporary folder, away from any real one.
    InTemporaryDirectory folder("corvex-aspect");
    Session s;
    ApplyFactorySettings(s);
    s.AspectRatio = 1.5f;
    ScriptedPlatform platform;
    RecordingSurface surface;
    // 1.5 * 1.01^10 is about 1.656933, past the 1.5 that the reader allows.
    for (int i = 0; i < 10; ++i) StepAspect(s, surface, platform, AspectStep::Wider);
    EXPECT_EQ(AspectText(s), "1.656933");

    ASSERT_TRUE(WriteSessionFile(s, platform));
    EXPECT_EQ(AspectText(s), "1.656933");  // written unclamped
    Session next;
    ReadSessionFile(next);
    EXPECT_EQ(next.AspectRatio, 1.5f);

    // Narrowing has no lower limit either.
    for (int i = 0; i < 120; ++i) StepAspect(s, surface, platform, AspectStep::Narrower);
    // From 1.656933, 120 divisions by 1.01 leave about 0.50.
    EXPECT_LT(s.AspectRatio, 0.6f);
}

TEST(AspectSteps, EachStepRedrawsTheMapWithTheAdjacentChannelsOnlyWhenTheyAreOn) {
    InDirectory fixtures(kWindowFixtures);
    for (int16_t adjacents : {0, 1}) {
        Session s;
        ApplyFactorySettings(s);
        s.PlotAdjacents = adjacents;
        // The compass is switched on so that its absence below comes from the kind of redraw and
        // not from the setting.
        s.CompassOn = 1;
        ScriptedPlatform platform;
        RecordingSurface surface;
        for (AspectStep step : {AspectStep::Wider, AspectStep::Narrower}) {
            // Emptied before each step, so that the single clear and the calls found belong to
            // this redraw alone.
            surface.operations.clear();
            StepAspect(s, surface, platform, step);
            auto ops = ParseOperations(surface.operations);
            ASSERT_FALSE(ops.empty());
            EXPECT_EQ(ops.front().name, "clear");
            EXPECT_EQ(Select(ops, "clear").size(), 1u);
            auto texts = Printed(ops);
            // Compares whole printed texts, so a call sign inside a longer text does not count.
            auto drawn = [&](const char* call) { return std::count(texts.begin(), texts.end(), call) > 0; };
            EXPECT_TRUE(drawn("KSIX"));
            EXPECT_EQ(drawn("KLOW"), adjacents == 1);
            EXPECT_EQ(drawn("KHIG"), adjacents == 1);
            EXPECT_TRUE(Select(ops, "line", kCompassSpoke).empty());  // the rose is not part of this redraw
        }
        EXPECT_TRUE(platform.messages.empty());
    }
}

}  // namespace
}  // namespace corvex
