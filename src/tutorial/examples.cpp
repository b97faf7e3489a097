/*
 * Builds the tutorial on the Smith chart as constant data and looks up its sections by letter.
 * Small helpers pair a part with its slot, placed gathers the pairs into a ladder, and an example
 * joins such a ladder to a load, a sweep and its pages. Examples are grouped into section tables,
 * which kSections and then kBuiltInTutorial tie together, so the definitions have to stay in this
 * bottom-up order. The data is constexpr and shared by all callers; the functions at the end only
 * hand out references, spans or pointers to it.
 */
#include "tutorial/examples.h"

#include <initializer_list>

#include "tutorial/pages.h"

namespace smith {

namespace {

// A part of an example and the slot it goes into.
struct PlacedPart {
    // Used directly as the index into LadderParts, so it has to be a valid index there.
    std::int16_t slot;
    PartSlot part;
};

// The part starts at value and step is the amount a sweep moves it by, so -100 with step 10 runs
// -100, -90, -80 and so on. No lineZ0 is set here, which is why lines and stubs have their own
// helpers.
constexpr PlacedPart seriesPart(std::int16_t slot, PartKind kind, double value, double step) {
    return {slot, {.kind = kind, .link = kLinkSeries, .value = value, .step = step}};
}
constexpr PlacedPart shuntPart(std::int16_t slot, PartKind kind, double value, double step) {
    return {slot, {.kind = kind, .link = kLinkShunt, .value = value, .step = step}};
}
// A line takes no link; it records the unused one all the same.
constexpr PlacedPart linePart(std::int16_t slot, double lengthInches, double stepInches,
                              double z0) {
    // Designated initializers must follow the order in which the members are declared, here and in
    // the tables below. For a line, value and step hold inches, and the impedance travels
    // separately in lineZ0.
    return {slot,
            {.kind = PartKind::line,
             .link = kLinkUnused,
             .value = lengthInches,
             .step = stepInches,
             .lineZ0 = z0}};
}
// Unlike a plain line, a stub does carry a link, and kLinkOpenStub is what marks it as open.
// Length and step are in inches, as for linePart.
constexpr PlacedPart openStubPart(std::int16_t slot, double lengthInches, double stepInches,
                                  double z0) {
    return {slot,
            {.kind = PartKind::stub,
             .link = kLinkOpenStub,
             .value = lengthInches,
             .step = stepInches,
             .lineZ0 = z0}};
}

// Turns a list of slot and part pairs into a ladder, so a table entry names only the slots it
// fills. The order of the list does not matter unless a slot appears twice, in which case the
// later part replaces the earlier one.
constexpr LadderParts placed(std::initializer_list<PlacedPart> parts) {
    // Slots that the list does not mention keep the default part of LadderParts.
    LadderParts ladder;
    for (const PlacedPart& each : parts) {
        ladder[each.slot] = each.part;
    }
    return ladder;
}

// The page list of an example with one page.
template <const auto& page>
constexpr ExamplePage kOnePage[] = {page};

// Example 123 has two pages, so it needs an array of its own; kOnePage always holds exactly one.
// The array order is the page order.
constexpr ExamplePage kPages123[] = {kPage123First, kPage123Second};

// These numbers serve both as ladder indexes in placed and as sweepSlot or toSlot in a setup. A
// sweep has to name the slot that holds the part it is meant to vary.
constexpr std::int16_t kSlotA = 1;
constexpr std::int16_t kSlotB = 2;
constexpr std::int16_t kSlotC = 3;
constexpr std::int16_t kSlotD = 4;

// The optimum source reflection of the amplifier chip of section N at 1296 MHz.
constexpr TargetMark kGammaOptimum{.magnitude = 0.8, .angleDeg = 25};

// Counting the start value as the first step, a range needs one step more than it has increments:
// -100 to 100 by 10 takes 21 steps, and by 5 it takes 41. Examples 102 and 103 run the same sweep
// and differ only in the load, 50 against 20 ohms.
constexpr Example kSectionR[] = {
    {.number = 101,
     .setup = {.loadR = 0,
               .loadX = 0,
               .parts = placed({seriesPart(kSlotA, PartKind::resistor, 0, 5)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 30},
     .pages = kOnePage<kPage101>},
    {.number = 102,
     .setup = {.loadR = 50,
               .loadX = 0,
               .parts = placed({seriesPart(kSlotA, PartKind::reactance, -100, 10)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 21},
     .pages = kOnePage<kPage102>,
     .order = StagingOrder::pagesFirst},
    {.number = 103,
     .setup = {.loadR = 20,
               .loadX = 0,
               .parts = placed({seriesPart(kSlotA, PartKind::reactance, -100, 10)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 21},
     .pages = kOnePage<kPage103>,
     .order = StagingOrder::pagesFirst},
    {.number = 104,
     .setup = {.loadR = 50,
               .loadX = 0,
               .parts = placed({shuntPart(kSlotA, PartKind::reactance, -100, 5)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 41,
               .showAdmittance = true},
     .pages = kOnePage<kPage104>,
     .order = StagingOrder::pagesFirst},
};

// The three examples build on one another: the bare load, then a shunt capacitor, then the
// capacitor followed by a series inductor. Example 105 has no parts, so its single step has
// nothing to vary. In 107 sweepSteps covers both slots: 26 steps in total, with the move from slot
// A to slot B at step 7.
constexpr Example kSectionL[] = {
    {.number = 105,
     .setup = {.loadR = 300, .loadX = 0, .sweepSlot = kSlotA, .sweepSteps = 1},
     .pages = kOnePage<kPage105>},
    {.number = 106,
     .setup = {.loadR = 300,
               .loadX = 0,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 0, 2)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 8},
     .pages = kOnePage<kPage106>},
    {.number = 107,
     .setup = {.loadR = 300,
               .loadX = 0,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 0, 2),
                                seriesPart(kSlotB, PartKind::inductor, 0, 10)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 26,
               .sweepSwitch = SweepSwitch{.atStep = 7, .toSlot = kSlotB}},
     .pages = kOnePage<kPage107>},
};

// Examples 109 and 110 differ in line impedance, 50 against 300 ohms, and 109 also shows the
// reflection. With 30 values from 1 by 2 they reach 59 inches. The loads of 111 and 112 are close
// to a short and an open: against 30 ohms, 0.1 and 10000 ohms both reflect with a magnitude of
// about 0.99. Examples 108 to 110 set no frequency and so rely on the default of the setup.
constexpr Example kSectionT[] = {
    {.number = 108,
     .setup = {.loadR = 25,
               .loadX = 0,
               .parts = placed({linePart(kSlotA, 0, 1, 50)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 31},
     .pages = kOnePage<kPage108>},
    {.number = 109,
     .setup = {.loadR = 25,
               .loadX = 0,
               .parts = placed({linePart(kSlotA, 1, 2, 50)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 30,
               .showReflection = true},
     .pages = kOnePage<kPage109>},
    {.number = 110,
     .setup = {.loadR = 25,
               .loadX = 0,
               .parts = placed({linePart(kSlotA, 1, 2, 300)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 30},
     .pages = kOnePage<kPage110>},
    {.number = 111,
     .setup = {.loadR = 0.1,
               .loadX = 0,
               .frequencyMHz = 100,
               .parts = placed({linePart(kSlotA, 0, 1, 30)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 22},
     .pages = kOnePage<kPage111>},
    {.number = 112,
     .setup = {.loadR = 10000,
               .loadX = 0,
               .frequencyMHz = 100,
               .parts = placed({linePart(kSlotA, 0, 1, 30)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 16},
     .pages = kOnePage<kPage112>},
};

// The input impedance of a bipolar microwave transistor at 1500 MHz.
constexpr double kTransistorR = 10;
constexpr double kTransistorX = -15;
constexpr double kTransistorMHz = 1500;

constexpr Example kSectionM[] = {
    {.number = 113,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .sweepSlot = kSlotA,
               .sweepSteps = 1},
     .pages = kOnePage<kPage113>},
    {.number = 114,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .parts = placed({linePart(kSlotA, 0, 0.1, 30)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 16,
               .showAdmittance = true},
     .pages = kOnePage<kPage114>},
    {.number = 115,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .parts = placed(
                   {linePart(kSlotA, 0, 0.1, 30), shuntPart(kSlotB, PartKind::capacitor, 0, 0.2)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 35,
               .sweepSwitch = SweepSwitch{.atStep = 16, .toSlot = kSlotB}},
     .pages = kOnePage<kPage115>},
    {.number = 116,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .parts = placed({linePart(kSlotA, 0, 0.1, 30), openStubPart(kSlotB, 0, 0.1, 30)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 27,
               .sweepSwitch = SweepSwitch{.atStep = 16, .toSlot = kSlotB}},
     .pages = kOnePage<kPage116>},
};

constexpr double kWidebandLoadOhms = 500;
// Used by the examples that sweep parts; 119 and 122 sweep the frequency and give their own start
// value instead.
constexpr double kWidebandCentreMHz = 50;

// Examples come in pairs: one sweeps part values, a later one holds them fixed and sweeps the
// frequency. In 118, 11 values from 0 by 2 end at 20, and the remaining 23 steps of 20 come to
// 460; 119 holds exactly 20 and 460. Its 27 frequencies from 43 by 0.5 end at 56 MHz. Example 121
// keeps 10 and 700 in slots A and B while it sweeps C and D, and 122 then fixes all four. A step
// of 0 marks a part that stays put.
constexpr Example kSectionW[] = {
    {.number = 117,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 0, 2)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 11},
     .pages = kOnePage<kPage117>},
    {.number = 118,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 0, 2),
                                seriesPart(kSlotB, PartKind::inductor, 0, 20)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 34,
               .sweepSwitch = SweepSwitch{.atStep = 11, .toSlot = kSlotB}},
     .pages = kOnePage<kPage118>},
    {.number = 119,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = 43,
               .frequencyStepMHz = 0.5,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 20, 0),
                                seriesPart(kSlotB, PartKind::inductor, 460, 0)}),
               .sweepSlot = kFrequencySlot,
               .sweepSteps = 27},
     .pages = kOnePage<kPage119>},
    {.number = 120,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 0, 2),
                                seriesPart(kSlotB, PartKind::inductor, 0, 50)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 22,
               .sweepSwitch = SweepSwitch{.atStep = 7, .toSlot = kSlotB}},
     .pages = kOnePage<kPage120>},
    {.number = 121,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 10, 0),
                                seriesPart(kSlotB, PartKind::inductor, 700, 0),
                                shuntPart(kSlotC, PartKind::capacitor, 0, 2),
                                seriesPart(kSlotD, PartKind::inductor, 0, 10)}),
               .sweepSlot = kSlotC,
               .sweepSteps = 39,
               .sweepSwitch = SweepSwitch{.atStep = 17, .toSlot = kSlotD}},
     .pages = kOnePage<kPage121>},
    {.number = 122,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = 40.5,
               .frequencyStepMHz = 1,
               .parts = placed({shuntPart(kSlotA, PartKind::capacitor, 10, 0),
                                seriesPart(kSlotB, PartKind::inductor, 700, 0),
                                shuntPart(kSlotC, PartKind::capacitor, 30, 0),
                                seriesPart(kSlotD, PartKind::inductor, 210, 0)}),
               .sweepSlot = kFrequencySlot,
               .sweepSteps = 38},
     .pages = kOnePage<kPage122>},
};

constexpr double kAmplifierMHz = 1296;

// Both examples aim at the same target mark from a 50 ohm load. Example 123 sweeps the inductor
// and from step 18 the shunt capacitor, while 124 sweeps the inductor alone, from 0 by 1 over 25
// values up to 24.
constexpr Example kSectionN[] = {
    {.number = 123,
     .setup = {.loadR = 50,
               .loadX = 0,
               .frequencyMHz = kAmplifierMHz,
               .parts = placed({seriesPart(kSlotA, PartKind::inductor, 0, 1),
                                shuntPart(kSlotB, PartKind::capacitor, 0, 0.05)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 23,
               .sweepSwitch = SweepSwitch{.atStep = 18, .toSlot = kSlotB},
               .target = kGammaOptimum},
     .pages = kPages123},
    {.number = 124,
     .setup = {.loadR = 50,
               .loadX = 0,
               .frequencyMHz = kAmplifierMHz,
               .parts = placed({seriesPart(kSlotA, PartKind::inductor, 0, 1)}),
               .sweepSlot = kSlotA,
               .sweepSteps = 25,
               .target = kGammaOptimum},
     .pages = kOnePage<kPage124>},
};

// Letters have to be unique, because findSection stops at the first match. The sections stand in
// the order of their example numbers, which run from 101 to 124 without a gap. Only L and W have a
// closing page.
constexpr TutorialSection kSections[] = {
    {.letter = 'R', .title = "Simple Elements on the Smith Chart", .examples = kSectionR},
    {.letter = 'L',
     .title = "L-Network Design Example",
     .examples = kSectionL,
     .closingPage = kSectionLClosingPage},
    {.letter = 'T', .title = "Transmission Lines on the Smith Chart", .examples = kSectionT},
    {.letter = 'M', .title = "Z Matching with Transmission Lines.", .examples = kSectionM},
    {.letter = 'W',
     .title = "Wideband Matching.",
     .examples = kSectionW,
     .closingPage = kSectionWClosingPage},
    {.letter = 'N', .title = "Low Noise GaAs FET Amplifier Input Network.", .examples = kSectionN},
};

constexpr Tutorial kBuiltInTutorial{.title = "", .sections = kSections};

}  // namespace

// The reference stays valid for the whole run, and as the tutorial is a compile-time constant it
// can be used even during static initialization.
const Tutorial& builtInTutorial() {
    return kBuiltInTutorial;
}

// Views the same array that the built-in tutorial lists, so pointers from findSection(letter)
// point into this span.
std::span<const TutorialSection> tutorialSections() {
    return kSections;
}

// Searches the sections in order and returns the first whose letter matches exactly; case counts,
// so 'r' does not find 'R'. The pointer refers to the section inside the tutorial's own list and
// must not be used after that storage is gone.
const TutorialSection* findSection(const Tutorial& tutorial, char letter) {
    for (const TutorialSection& section : tutorial.sections) {
        if (section.letter == letter) {
            return &section;
        }
    }
    // An unknown letter or a tutorial without sections ends here, so callers have to test for
    // null.
    return nullptr;
}

// Searches the built-in tutorial only, so its result never goes stale; for another tutorial use
// the overload above.
const TutorialSection* findSection(char letter) {
    return findSection(kBuiltInTutorial, letter);
}

}  // namespace smith
