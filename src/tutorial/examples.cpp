#include "tutorial/examples.h"

#include "tutorial/pages.h"

namespace smith {

namespace {

constexpr PartSetup seriesPart(std::int16_t slot, char kind, double value, double step) {
    return {slot, kind, kLinkSeries, value, step, 0};
}
constexpr PartSetup shuntPart(std::int16_t slot, char kind, double value, double step) {
    return {slot, kind, kLinkShunt, value, step, 0};
}
// A line does not use the link letter; it is written with "S" all the same.
constexpr PartSetup linePart(std::int16_t slot, double lengthInches, double stepInches, double z0) {
    return {slot, kKindLine, kLinkSeries, lengthInches, stepInches, z0};
}
constexpr PartSetup openStubPart(std::int16_t slot, double lengthInches, double stepInches,
                                 double z0) {
    return {slot, kKindStub, kLinkOpenStub, lengthInches, stepInches, z0};
}

constexpr std::int16_t kSlotA = 1;
constexpr std::int16_t kSlotB = 2;
constexpr std::int16_t kSlotC = 3;
constexpr std::int16_t kSlotD = 4;

// The optimum source reflection of the amplifier chip of section N at 1296 MHz.
constexpr TargetMark kGammaOptimum{.magnitude = 0.8, .angleDeg = 25};

constexpr Example kSectionR[] = {
    {.number = 101,
     .setup = {.loadR = 0,
               .loadX = 0,
               .parts = {seriesPart(kSlotA, kKindResistor, 0, 5)},
               .sweepSlot = kSlotA,
               .sweepSteps = 30},
     .pages = {kPage101}},
    {.number = 102,
     .setup = {.loadR = 50,
               .loadX = 0,
               .parts = {seriesPart(kSlotA, kKindReactance, -100, 10)},
               .sweepSlot = kSlotA,
               .sweepSteps = 21},
     .pages = {kPage102},
     .order = StagingOrder::pagesFirst},
    {.number = 103,
     .setup = {.loadR = 20,
               .loadX = 0,
               .parts = {seriesPart(kSlotA, kKindReactance, -100, 10)},
               .sweepSlot = kSlotA,
               .sweepSteps = 21},
     .pages = {kPage103},
     .order = StagingOrder::pagesFirst},
    {.number = 104,
     .setup = {.loadR = 50,
               .loadX = 0,
               .parts = {shuntPart(kSlotA, kKindReactance, -100, 5)},
               .sweepSlot = kSlotA,
               .sweepSteps = 41,
               .showAdmittance = true},
     .pages = {kPage104},
     .order = StagingOrder::pagesFirst},
};

constexpr Example kSectionL[] = {
    {.number = 105,
     .setup = {.loadR = 300, .loadX = 0, .sweepSlot = kSlotA, .sweepSteps = 1},
     .pages = {kPage105}},
    {.number = 106,
     .setup = {.loadR = 300,
               .loadX = 0,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 0, 2)},
               .sweepSlot = kSlotA,
               .sweepSteps = 8},
     .pages = {kPage106}},
    {.number = 107,
     .setup = {.loadR = 300,
               .loadX = 0,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 0, 2),
                         seriesPart(kSlotB, kKindInductor, 0, 10)},
               .sweepSlot = kSlotA,
               .sweepSteps = 26,
               .sweepSwitch = SweepSwitch{.atStep = 7, .toSlot = kSlotB}},
     .pages = {kPage107}},
};

constexpr Example kSectionT[] = {
    {.number = 108,
     .setup = {.loadR = 25,
               .loadX = 0,
               .parts = {linePart(kSlotA, 0, 1, 50)},
               .sweepSlot = kSlotA,
               .sweepSteps = 31},
     .pages = {kPage108}},
    {.number = 109,
     .setup = {.loadR = 25,
               .loadX = 0,
               .parts = {linePart(kSlotA, 1, 2, 50)},
               .sweepSlot = kSlotA,
               .sweepSteps = 30,
               .showReflection = true},
     .pages = {kPage109}},
    {.number = 110,
     .setup = {.loadR = 25,
               .loadX = 0,
               .parts = {linePart(kSlotA, 1, 2, 300)},
               .sweepSlot = kSlotA,
               .sweepSteps = 30},
     .pages = {kPage110}},
    {.number = 111,
     .setup = {.loadR = 0.1,
               .loadX = 0,
               .frequencyMHz = 100,
               .parts = {linePart(kSlotA, 0, 1, 30)},
               .sweepSlot = kSlotA,
               .sweepSteps = 22},
     .pages = {kPage111}},
    {.number = 112,
     .setup = {.loadR = 10000,
               .loadX = 0,
               .frequencyMHz = 100,
               .parts = {linePart(kSlotA, 0, 1, 30)},
               .sweepSlot = kSlotA,
               .sweepSteps = 16},
     .pages = {kPage112}},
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
     .pages = {kPage113}},
    {.number = 114,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .parts = {linePart(kSlotA, 0, 0.1, 30)},
               .sweepSlot = kSlotA,
               .sweepSteps = 16,
               .showAdmittance = true},
     .pages = {kPage114}},
    {.number = 115,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .parts = {linePart(kSlotA, 0, 0.1, 30), shuntPart(kSlotB, kKindCapacitor, 0, 0.2)},
               .sweepSlot = kSlotA,
               .sweepSteps = 35,
               .sweepSwitch = SweepSwitch{.atStep = 16, .toSlot = kSlotB}},
     .pages = {kPage115}},
    {.number = 116,
     .setup = {.loadR = kTransistorR,
               .loadX = kTransistorX,
               .frequencyMHz = kTransistorMHz,
               .parts = {linePart(kSlotA, 0, 0.1, 30), openStubPart(kSlotB, 0, 0.1, 30)},
               .sweepSlot = kSlotA,
               .sweepSteps = 27,
               .sweepSwitch = SweepSwitch{.atStep = 16, .toSlot = kSlotB}},
     .pages = {kPage116}},
};

constexpr double kWidebandLoadOhms = 500;
constexpr double kWidebandCentreMHz = 50;

constexpr Example kSectionW[] = {
    {.number = 117,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 0, 2)},
               .sweepSlot = kSlotA,
               .sweepSteps = 11},
     .pages = {kPage117}},
    {.number = 118,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 0, 2),
                         seriesPart(kSlotB, kKindInductor, 0, 20)},
               .sweepSlot = kSlotA,
               .sweepSteps = 34,
               .sweepSwitch = SweepSwitch{.atStep = 11, .toSlot = kSlotB}},
     .pages = {kPage118}},
    {.number = 119,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = 43,
               .frequencyStepMHz = 0.5,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 20, 0),
                         seriesPart(kSlotB, kKindInductor, 460, 0)},
               .sweepSlot = kFrequencySlot,
               .sweepSteps = 27},
     .pages = {kPage119}},
    {.number = 120,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 0, 2),
                         seriesPart(kSlotB, kKindInductor, 0, 50)},
               .sweepSlot = kSlotA,
               .sweepSteps = 22,
               .sweepSwitch = SweepSwitch{.atStep = 7, .toSlot = kSlotB}},
     .pages = {kPage120}},
    {.number = 121,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = kWidebandCentreMHz,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 10, 0),
                         seriesPart(kSlotB, kKindInductor, 700, 0),
                         shuntPart(kSlotC, kKindCapacitor, 0, 2),
                         seriesPart(kSlotD, kKindInductor, 0, 10)},
               .sweepSlot = kSlotC,
               .sweepSteps = 39,
               .sweepSwitch = SweepSwitch{.atStep = 17, .toSlot = kSlotD}},
     .pages = {kPage121}},
    {.number = 122,
     .setup = {.loadR = kWidebandLoadOhms,
               .loadX = 0,
               .frequencyMHz = 40.5,
               .frequencyStepMHz = 1,
               .parts = {shuntPart(kSlotA, kKindCapacitor, 10, 0),
                         seriesPart(kSlotB, kKindInductor, 700, 0),
                         shuntPart(kSlotC, kKindCapacitor, 30, 0),
                         seriesPart(kSlotD, kKindInductor, 210, 0)},
               .sweepSlot = kFrequencySlot,
               .sweepSteps = 38},
     .pages = {kPage122}},
};

constexpr double kAmplifierMHz = 1296;

constexpr Example kSectionN[] = {
    {.number = 123,
     .setup = {.loadR = 50,
               .loadX = 0,
               .frequencyMHz = kAmplifierMHz,
               .parts = {seriesPart(kSlotA, kKindInductor, 0, 1),
                         shuntPart(kSlotB, kKindCapacitor, 0, 0.05)},
               .sweepSlot = kSlotA,
               .sweepSteps = 23,
               .sweepSwitch = SweepSwitch{.atStep = 18, .toSlot = kSlotB},
               .target = kGammaOptimum},
     .pages = {kPage123First, kPage123Second}},
    {.number = 124,
     .setup = {.loadR = 50,
               .loadX = 0,
               .frequencyMHz = kAmplifierMHz,
               .parts = {seriesPart(kSlotA, kKindInductor, 0, 1)},
               .sweepSlot = kSlotA,
               .sweepSteps = 25,
               .target = kGammaOptimum},
     .pages = {kPage124}},
};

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

}  // namespace

std::span<const TutorialSection> tutorialSections() {
    return kSections;
}

const TutorialSection* findSection(char letter) {
    for (const TutorialSection& section : kSections) {
        if (section.letter == letter) {
            return &section;
        }
    }
    return nullptr;
}

}  // namespace smith
