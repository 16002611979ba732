#include "Lesson.h"

#include "FakeTargets.h"
#include "FieldMap.h"
#include "RayStyle.h"
#include "SeriesFile.h"
#include "SharedData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace sim;

namespace {

// A square magnet right of the start, bending the beam down out of the area.
PixelFieldMap squareMagnet()
{
    PixelFieldMap map = PixelFieldMap::filled(kAreaWidth, kAreaHeight, clWhite);
    for (int y = 20; y < 240; ++y)
        for (int x = 400; x < 700; ++x)
            map.setPixel(x, y, RGB(184, 184, 184));
    return map;
}

class LessonTest : public testing::Test
{
protected:
    PixelFieldMap map = squareMagnet();
    Lesson lesson{map};
    std::vector<unsigned> heard;

    void SetUp() override
    {
        lesson.subscribe([this](unsigned changes) { heard.push_back(changes); });
    }
};

} // namespace

TEST_F(LessonTest, TellsWhatChangedAndOnlyWhenItDid)
{
    lesson.setPositions({2013, 0, 100});
    lesson.setPositions({2013, 0, 100});
    LessonOptions options;
    options.grid = true;
    lesson.setOptions(options);
    lesson.setScreenRow(lesson.screenRow());
    lesson.setScreenRow(10000); // kept within the rows the screen can stand in
    EXPECT_EQ(lesson.screenRow(), kLastScreenRow);
    EXPECT_EQ(heard, (std::vector<unsigned>{Lesson::Positions, Lesson::Options, Lesson::ScreenRow}));
}

TEST_F(LessonTest, TracesOntoTheTargetAndKeepsTheRunShownInEachRaysPen)
{
    lesson.setPositions({2013, 300, 0});
    LessonOptions options;
    options.coloursByMomentum = true;
    lesson.setOptions(options);
    CallLog target;
    lesson.trace(target);
    ASSERT_TRUE(lesson.shown());
    EXPECT_EQ(lesson.shown()->positions, (SliderPositions{2013, 300, 0}));
    EXPECT_EQ(lesson.shown()->rays.size(), std::size_t(kRayCount));
    EXPECT_EQ(target.rays.size(), std::size_t(kRayCount));
    EXPECT_EQ(target.penColour, kMomentumColours[kRayCount - 1]);
    // Redrawn without colours: the tracer's pen again, the same points.
    options.coloursByMomentum = false;
    lesson.setOptions(options);
    CallLog again;
    lesson.redrawRays(again);
    EXPECT_EQ(again.penColour, clBlue);
    EXPECT_EQ(again.rays.back().points, target.rays.back().points);
}

TEST_F(LessonTest, MeasuresTheRunShownOrOneTracedUnseen)
{
    lesson.setPositions({2013, 0, 100});
    CallLog target;
    lesson.trace(target);
    const double shownRadius = *lesson.measurements().radiusMm;
    // Moved without a run: the readings follow the positions, the picture's run stays.
    lesson.setPositions({2500, 0, 100});
    EXPECT_LT(*lesson.measurements().radiusMm, shownRadius);
    EXPECT_EQ(lesson.shown()->positions.field, 2013);
    lesson.setScreenRow(239);
    EXPECT_EQ(lesson.measurements().screenRow, 239);
}

TEST_F(LessonTest, ReadoutFollowsTheSpreadOnlyWhenAskedTo)
{
    lesson.setPositions({0, 150, 0});
    CallLog target;
    lesson.trace(target);
    EXPECT_FALSE(lesson.readout());
    lesson.updateReadout({});
    ASSERT_TRUE(lesson.readout());
    EXPECT_EQ(*lesson.readout(), "Geschwindigkeitsdispersion: 5,0 %");
    lesson.setPositions({0, 0, 0});
    lesson.trace(target);
    lesson.updateReadout({});
    EXPECT_FALSE(lesson.readout());
}

TEST_F(LessonTest, OpensTheGoodPartsOfALinkOverTheViewShown)
{
    lesson.setPositions({100, 0, 0});
    EXPECT_TRUE(lesson.openView("#field=2013&grid=on&bogus=1"));
    EXPECT_EQ(lesson.positions().field, 2013);
    EXPECT_TRUE(lesson.options().grid);
    EXPECT_FALSE(lesson.openView("#nothing=here"));
    EXPECT_EQ(lesson.view().positions.field, 2013);
}

TEST_F(LessonTest, AreaContentCarriesTheOptionsTheHitsAndThePaths)
{
    lesson.setPositions({2013, 0, 100});
    LessonOptions options;
    options.screen = options.timeMarks = true;
    lesson.setOptions(options);
    CallLog target;
    lesson.trace(target);
    AreaContent form;
    form.readout = "monoenergetisch";
    const AreaContent content = lesson.areaContent(form);
    EXPECT_TRUE(content.screen && content.timeMarks && !content.grid);
    EXPECT_EQ(content.paths, &lesson.shown()->paths);
    EXPECT_EQ(content.readout, "monoenergetisch");
    EXPECT_EQ(content.hits, lesson.screenHits());
}

TEST_F(LessonTest, TakesRowsIntoItsSeriesAndRestoresAStoredOne)
{
    lesson.setPositions({2013, 0, 100});
    lesson.setScreenRow(300);
    EXPECT_EQ(lesson.takeRow({}), std::nullopt);
    EXPECT_TRUE(lesson.takeSeries({Slider::Field, 100, 600, 5}, {}).hint.empty());
    ASSERT_EQ(lesson.series().size(), 6u);
    EXPECT_EQ(lesson.series().rows().front().setting.screenRow, 300);
    // A request refused adds nothing.
    EXPECT_FALSE(lesson.takeSeries({Slider::Field, 100, 600, 1}, {}).hint.empty());
    const std::string stored = WriteStoredSeries(lesson.series());
    lesson.series().clear();
    EXPECT_EQ(lesson.restoreSeries(stored), std::nullopt);
    EXPECT_EQ(lesson.series().size(), 6u);
    // A text that is no stored series says why and leaves the rows.
    EXPECT_NE(lesson.restoreSeries("Notizen"), std::nullopt);
    EXPECT_EQ(lesson.series().size(), 6u);
    EXPECT_EQ(std::count(heard.begin(), heard.end(), Lesson::SeriesRows), 3);
}

// The fit choices are the lesson's: a row left out is marked in the plot, kept in the stored
// series and not fitted; a line through the origin is fitted and framed through it, with the
// slope's and the momentum's standard uncertainties; each change is told once.
TEST_F(LessonTest, FitChoicesLeaveRowsOutAndPassThroughTheOrigin)
{
    lesson.setPositions({2013, 0, 0});
    ASSERT_TRUE(lesson.takeSeries({Slider::Field, 100, 600, 5}, {}).hint.empty());
    const PlotChoice& radius = PlotChoices().front(); // r über 1/B
    const SeriesFit all = lesson.seriesFit(radius.x, radius.y);
    ASSERT_TRUE(all.fit.line);
    ASSERT_EQ(all.fit.line->points, 5u);
    heard.clear();

    EXPECT_TRUE(lesson.setRowLeftOut(1, true));
    EXPECT_FALSE(lesson.setRowLeftOut(1, true)) << "already left out";
    EXPECT_FALSE(lesson.setRowLeftOut(5, true)) << "no such row";
    EXPECT_EQ(heard, std::vector<unsigned>{Lesson::SeriesRows});
    const SeriesFit fewer = lesson.seriesFit(radius.x, radius.y);
    ASSERT_TRUE(fewer.fit.line);
    EXPECT_EQ(fewer.fit.line->points, 4u);
    EXPECT_EQ(fewer.fit.line->leftOut, 1u);
    const PlotFrame marked = lesson.plotFrame(radius.x, radius.y);
    ASSERT_EQ(marked.points.size(), 5u);
    EXPECT_TRUE(marked.points[1].leftOut && !marked.points[0].leftOut);

    const std::string stored = WriteStoredSeries(lesson.series());
    lesson.series().clear();
    ASSERT_EQ(lesson.restoreSeries(stored), std::nullopt);
    EXPECT_TRUE(lesson.series().rows()[1].leftOut);
    EXPECT_FALSE(lesson.series().rows()[2].leftOut);

    heard.clear();
    lesson.setFitShape(FitShape::ThroughOrigin);
    lesson.setFitShape(FitShape::ThroughOrigin);
    EXPECT_EQ(heard, std::vector<unsigned>{Lesson::FitChoice});
    const SeriesFit origin = lesson.seriesFit(radius.x, radius.y);
    ASSERT_TRUE(origin.fit.line);
    EXPECT_TRUE(origin.fit.line->throughOrigin);
    EXPECT_EQ(origin.fit.line->intercept, 0);
    EXPECT_NE(origin.fit.line->slope, fewer.fit.line->slope);
    EXPECT_TRUE(origin.fit.line->slopeUncertainty && origin.momentumUncertaintyMeV);
    const PlotFrame frame = lesson.plotFrame(radius.x, radius.y);
    ASSERT_TRUE(frame.lineFrom && frame.lineTo);
    EXPECT_TRUE(frame.showsOrigin);
    EXPECT_NEAR(frame.lineFrom->y, origin.fit.line->slope * frame.lineFrom->x, 1e-9);
    EXPECT_NEAR(frame.lineTo->y, origin.fit.line->slope * frame.lineTo->x, 1e-9);
    const std::vector<std::string> texts = FitTexts(origin, radius.x, radius.y);
    for (const std::string_view wanted : {texts::series::fit::throughOrigin, texts::series::fit::oneLeftOut})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::string(wanted)), texts.end()) << wanted;
}

namespace {

struct ReadoutCase
{
    const char* name;
    int spread;
    const char* separator;
    const char* percent;
};

class ReadoutTest : public LessonTest, public testing::WithParamInterface<ReadoutCase>
{
};

} // namespace

// The readout rounds the run's speed spread to a tenth of a percent, in the reader's decimals.
TEST_P(ReadoutTest, NamesTheSpreadOfTheRunInTheReadersDecimals)
{
    const ReadoutCase c = GetParam();
    lesson.setPositions({2013, c.spread, 0});
    CallLog target;
    lesson.trace(target);
    lesson.updateReadout({c.separator});
    ASSERT_TRUE(lesson.readout());
    EXPECT_EQ(*lesson.readout(), std::string("Geschwindigkeitsdispersion: ") + c.percent + " %");
}

INSTANTIATE_TEST_SUITE_P(Spreads, ReadoutTest,
                         testing::Values(ReadoutCase{"LowestStep", 1, ",", "0,0"}, ReadoutCase{"Second", 2, ",", "0,1"},
                                         ReadoutCase{"Third", 3, ",", "0,1"}, ReadoutCase{"Middle", 150, ",", "5,0"},
                                         ReadoutCase{"BelowTheTop", 299, ",", "10,0"}, ReadoutCase{"Top", 300, ",", "10,0"},
                                         ReadoutCase{"DecimalPoint", 2, ".", "0.1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Bewegung": off, the area has no electrons; on, they stand at the origin until played; the
// clock runs at the slow motion chosen and stops at the motion's end; steps pause and stay within
// it; a new run starts them again while they play and keeps their time while they stand.
TEST_F(LessonTest, MotionPlaysStepsAndFollowsEachRun)
{
    const AreaContent none;
    lesson.setPositions({2013, 0, 100});
    CallLog target;
    lesson.trace(target);
    EXPECT_EQ(lesson.areaContent(none).motion, nullptr);
    lesson.advanceMotion(1.0); // nothing plays
    heard.clear();

    lesson.setMotionOn(true);
    EXPECT_EQ(heard, (std::vector<unsigned>{Lesson::MotionChanged}));
    AreaContent content = lesson.areaContent(none);
    ASSERT_EQ(content.motion, &lesson.electrons());
    EXPECT_EQ(content.motionTime, 0.0);
    EXPECT_FALSE(lesson.motion().playing);
    const double end = lesson.electrons().endNs();
    ASSERT_GT(end, 1.0);

    lesson.setSlowMotion(3); // not one of the choices
    EXPECT_EQ(lesson.motion().secondsPerNs, kDefaultSecondsPerNs);
    lesson.setSlowMotion(2);
    lesson.setPlaying(true);
    lesson.advanceMotion(0.5);
    EXPECT_DOUBLE_EQ(lesson.motion().t, 0.25);
    lesson.advanceMotion(1000.0);
    EXPECT_EQ(lesson.motion().t, end);
    EXPECT_FALSE(lesson.motion().playing);
    lesson.setPlaying(true); // from the end, it plays from the start
    EXPECT_EQ(lesson.motion().t, 0.0);

    lesson.stepMotion(3);
    EXPECT_FALSE(lesson.motion().playing);
    EXPECT_DOUBLE_EQ(lesson.motion().t, 3 * kMotionStepNs);
    lesson.stepMotion(-10);
    EXPECT_EQ(lesson.motion().t, 0.0);

    // Standing, a new run keeps the time; playing, it starts again at the origin.
    lesson.stepMotion(4);
    lesson.setPositions({2100, 0, 100});
    lesson.trace(target);
    EXPECT_DOUBLE_EQ(lesson.motion().t, 4 * kMotionStepNs);
    lesson.setPlaying(true);
    lesson.advanceMotion(0.5);
    lesson.trace(target);
    EXPECT_EQ(lesson.motion().t, 0.0);
    EXPECT_TRUE(lesson.motion().playing);

    lesson.setMotionOn(false);
    EXPECT_EQ(lesson.areaContent(none).motion, nullptr);
    EXPECT_EQ(lesson.motion(), (MotionState{false, false, false, 0.0, 2, std::nullopt}));
}

// Paused, a click on an electron picks it and its values show; playing, or beside every dot,
// nothing is picked.
TEST_F(LessonTest, APausedClickPicksTheElectronUnderIt)
{
    lesson.setPositions({2013, 0, 100});
    CallLog target;
    lesson.trace(target);
    lesson.setMotionOn(true);
    lesson.stepMotion(4);
    const AreaDisplay display;
    const std::optional<Electron> third = lesson.electrons().electron(2, lesson.motion().t);
    ASSERT_TRUE(third);
    EXPECT_TRUE(lesson.pickElectron(third->position, display));
    EXPECT_EQ(lesson.motion().picked, 2);
    EXPECT_EQ(lesson.areaContent({}).pickedElectron, 2);
    EXPECT_TRUE(lesson.pickElectron({5, 560}, display));
    EXPECT_EQ(lesson.motion().picked, std::nullopt);
    lesson.setPlaying(true);
    EXPECT_FALSE(lesson.pickElectron(third->position, display));
}
