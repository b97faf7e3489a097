#include "chart/live_tuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "calc/lumped_parts.h"
#include "calc/readouts.h"
#include "calc/screen_position.h"
#include "calc/sweep.h"
#include "chart/band_page.h"
#include "chart/match_drawings.h"
#include "chart/node_table.h"
#include "chart/sweep_plot.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/graphics_draw.h"
#include "prompts/prompts.h"

namespace smith {

namespace {

constexpr std::array<std::uint8_t, 8> kTuningKeys{kScanUp,           kScanDown,        kScanLeft,
                                                  kScanRight,        kScanPgUp,        kScanPgDn,
                                                  kChartPageKeys[0], kChartPageKeys[1]};
// Escape ends; Enter is what every TuningKeys acts on (back to the form, the goal
// checked); then the drawings' keys. An exercise offers its own keys when tuning starts.
constexpr std::string_view kTypedTuningKeys = "\rYPV\x1b";
static_assert(kTypedTuningKeys[0] == kKeyEnter &&
              kTypedTuningKeys.substr(1, 3) == kChartDrawingKeys &&
              kTypedTuningKeys[4] == kKeyEscape);
constexpr int kPageSteps = 10;              // PgUp and PgDn
constexpr double kValueFractionStep = 100;  // a step of 0 moves by 1/100 of the value

// Where the chart screen leaves room on every adapter (design columns and unscaled rows):
// the heading beside the banner, above the chart's top; the status between the banner
// box and the impedance box, left of the chart's labels.
constexpr std::int16_t kHeadingColumn = 288;
constexpr std::int16_t kHeadingRow = 1;
constexpr std::int16_t kHeadingAreaRight = 639;  // the design screen's last column
constexpr std::int16_t kHeadingAreaBottom = 9;
constexpr std::int16_t kStatusColumn = 2;
constexpr std::int16_t kStatusRow = 25;
constexpr std::int16_t kStatusAreaLeft = 1;
constexpr std::int16_t kStatusAreaTop = 22;
constexpr std::int16_t kStatusAreaRight = 276;
constexpr std::int16_t kStatusAreaBottom = 35;

// Each slot's start and step since beginTuning, and the steps it has moved from there.
struct TuningAxis {
    double start = 0;
    double step = 0;
    int steps = 0;
};
std::array<TuningAxis, kFrequencySlot + 1> axes{};

bool holdsPart(std::int16_t slot) {
    return slot == kFrequencySlot || slotAt(slot).kind != PartKind::wire;
}

bool inRange(std::int16_t slot, double value) {
    return std::isfinite(value) && tuningMayHold(slot, slotAt(slot).kind, value);
}

void stopAtSweepEnd() {
    restoreCrtMode();
    endProgram(0);
}

// The sweep as runChartScreen draws it, but the values of its last plotted point are
// kept, so tuning starts from what the student sees rather than one step beyond it.
void sweepKeepingLastPoint() {
    drawChartScreen();
    std::array<PartSlot, kFrequencySlot + 1> plotted{};
    std::int16_t plottedShownSlot = 0;
    do {
        plotSweepPoint();
        plotted = circuit.slots;
        plottedShownSlot = sweepPlan.shownSlot;
    } while (!advanceSweep());
    beep();
    circuit.slots = plotted;
    sweepPlan.shownSlot = plottedShownSlot;
}

// A ring round the newest point, a blank's width off its bar; the pixels under it are
// kept, so that it leaves no trace when the next point comes.
class NewestPointRing {
  public:
    void draw() {
        const std::int16_t x = displayOptions.markerX;
        const std::int16_t y = displayOptions.markerY;
        const Framebuffer& screen = framebuffer();
        count_ = 0;
        const auto keep = [&](int column, int row) {
            if (column >= 0 && column < screen.width && row >= 0 && row < screen.height) {
                under_[count_++] = {static_cast<std::int16_t>(column),
                                    static_cast<std::int16_t>(row), screen.at(column, row)};
            }
        };
        for (int column = x - kHalfWidth; column <= x + kHalfWidth; ++column) {
            keep(column, y - kHalfHeight);
            keep(column, y + kHalfHeight);
        }
        for (int row = y - kHalfHeight + 1; row < y + kHalfHeight; ++row) {
            keep(x - kHalfWidth, row);
            keep(x + kHalfWidth, row);
        }
        rectangle(
            static_cast<std::int16_t>(x - kHalfWidth), static_cast<std::int16_t>(y - kHalfHeight),
            static_cast<std::int16_t>(x + kHalfWidth), static_cast<std::int16_t>(y + kHalfHeight));
    }

    void remove() {
        for (std::size_t at = 0; at < count_; ++at) {
            putPixel(under_[at].x, under_[at].y, under_[at].color);
        }
        count_ = 0;
    }

    // The screen was drawn anew: the pixels kept lie under nothing now.
    void forget() { count_ = 0; }

  private:
    static constexpr int kHalfWidth = 4;   // the bar's 2, a blank column, the ring
    static constexpr int kHalfHeight = 3;  // the bar's 1, a blank row, the ring
    static constexpr std::size_t kMostPixels = 2 * (2 * kHalfWidth + 1) + 2 * (2 * kHalfHeight - 1);

    struct Pixel {
        std::int16_t x;
        std::int16_t y;
        std::uint8_t color;
    };
    std::array<Pixel, kMostPixels> under_{};
    std::size_t count_ = 0;
};

NewestPointRing ring;
bool ringNewestPoint = false;

// Each tuned value's point, ringed where the chart asks for it.
void plotTunedPoint() {
    if (ringNewestPoint) {
        ring.remove();
    }
    plotNetworkPoint();
    if (ringNewestPoint) {
        ring.draw();
    }
}

// The keys of the drawings and pages, before the chart's own TuningKeys: a drawing is
// switched under the ring of the newest point; a page is shown in the chart's place and
// the chart drawn again after it.
class ChartViewKeys final : public TuningKeys {
  public:
    explicit ChartViewKeys(TuningKeys& chart) : chart_(chart) {}

    void tuningStarted() override { chart_.tuningStarted(); }
    void tuned() override { chart_.tuned(); }
    bool endOnEscape() override { return chart_.endOnEscape(); }
    void chartRedrawn() override { chart_.chartRedrawn(); }

    TuningReply otherKey(std::uint8_t code, bool extended) override {
        const std::optional<ChartView> view = chartViewOfKey(code, extended);
        if (!view) {
            return chart_.otherKey(code, extended);
        }
        switch (*view) {
            case ChartView::admittanceGrid:
            case ChartView::path:
            case ChartView::vswrCircle:
                toggle(*view);
                break;
            case ChartView::nodeTable:
                showNodeTable();
                backToTheChart();
                break;
            case ChartView::band:
                showBandPage();
                backToTheChart();
                break;
        }
        return TuningReply::keepTuning;
    }

  private:
    static void toggle(ChartView drawing) {
        if (ringNewestPoint) {
            ring.remove();
        }
        toggleChartDrawing(drawing);
        if (ringNewestPoint) {
            ring.draw();
        }
    }

    void backToTheChart() {
        ring.forget();
        redrawChartScreen();
        if (ringNewestPoint) {
            ring.draw();
        }
        chart_.chartRedrawn();
    }

    TuningKeys& chart_;
};

}  // namespace

TuningSlots TuningSlots::everySlot() {
    TuningSlots slots;
    slots.tunable.fill(true);
    slots.tunable[0] = false;
    return slots;
}

void writeLiveChartHeading(std::string_view text) {
    // A viewport past the screen's edge would be refused and the clearing take the whole
    // screen: a narrower mode (CGA's 320 columns, which a VGA configuration on a CGA card
    // gets) clears its own width only.
    const auto screenRight = static_cast<std::int16_t>(framebuffer().width - 1);
    if (kHeadingColumn <= screenRight) {
        clearArea(kHeadingColumn, 0, std::min(kHeadingAreaRight, screenRight), kHeadingAreaBottom);
    }
    writeTextAt(kHeadingColumn, kHeadingRow, text);
}

void writeLiveChartStatus(std::string_view text) {
    clearArea(kStatusAreaLeft, kStatusAreaTop, kStatusAreaRight, kStatusAreaBottom);
    writeTextAt(kStatusColumn, kStatusRow, text);
}

double tuningStartOf(double value) {
    return std::fabs(value) <= kZeroReactivePartValue ? 0 : value;
}

double tuningStepFrom(const PartSlot& slot, double start) {
    if (slot.step != 0) {
        return slot.step;
    }
    if (start != 0) {
        return std::fabs(start) / kValueFractionStep;
    }
    return partKindInfo(slot.kind).defaultTuningStep;
}

bool tuningMayHold(std::int16_t slot, PartKind kind, double value) {
    if (slot == kFrequencySlot) {
        return value > 0;
    }
    return value >= 0 || partKindInfo(kind).valueMayBeNegative();
}

void beginTuning() {
    ringNewestPoint = false;
    for (std::int16_t slot = kFirstPartSlot; slot <= kFrequencySlot; ++slot) {
        const PartSlot& part = slotAt(slot);
        const double start = tuningStartOf(part.value);
        axes[static_cast<std::size_t>(slot)] = {
            .start = start, .step = tuningStepFrom(part, start), .steps = 0};
    }
}

double tuningStep(std::int16_t slot) {
    return axes[static_cast<std::size_t>(slot)].step;
}

int tunedSteps(std::int16_t slot) {
    return axes[static_cast<std::size_t>(slot)].steps;
}

bool tuneShownSlot(int steps) {
    const std::int16_t slot = sweepPlan.shownSlot;
    if (!isSlotNumber(slot) || !holdsPart(slot) || steps == 0) {
        return false;
    }
    TuningAxis& axis = axes[static_cast<std::size_t>(slot)];
    if (axis.step == 0) {
        return false;
    }
    const int moved = axis.steps + steps;
    const double value = axis.start + moved * axis.step;
    if (!inRange(slot, value)) {
        return false;
    }
    PartSlot& part = slotAt(slot);
    const double before = part.value;
    part.value = value;
    // A measured load has no impedance beyond its file's frequencies.
    if (slot == kFrequencySlot && !takeMeasuredLoad()) {
        part.value = before;
        return false;
    }
    axis.steps = moved;
    plotTunedPoint();
    return true;
}

void moveTuningStar(int direction, const TuningSlots& slots) {
    std::int16_t slot = isSlotNumber(sweepPlan.shownSlot) ? sweepPlan.shownSlot : kFirstPartSlot;
    for (std::int16_t tried = 0; tried < kFrequencySlot; ++tried) {
        slot = static_cast<std::int16_t>(slot + direction);
        if (slot > kFrequencySlot) {
            slot = kFirstPartSlot;
        } else if (slot < kFirstPartSlot) {
            slot = kFrequencySlot;
        }
        if (slots.tunable[static_cast<std::size_t>(slot)] && holdsPart(slot)) {
            sweepPlan.shownSlot = slot;
            drawStepCursor(partsPanelRow(slot));
            return;
        }
    }
}

void offerLiveChartKeys() {
    offerScreenKeys(kTypedTuningKeys, kTuningKeys);
}

void runTunableChartScreen(const TuningSlots& slots, TuningKeys& chartKeys, NewestPoint newest) {
    ChartViewKeys keys(chartKeys);
    sweepKeepingLastPoint();
    beginTuning();
    ringNewestPoint = newest == NewestPoint::ringed;
    if (ringNewestPoint) {
        ring.draw();  // the sweep's last point, where tuning starts
    }
    offerLiveChartKeys();
    if (!slots.tunable[static_cast<std::size_t>(sweepPlan.shownSlot)]) {
        moveTuningStar(1, slots);
    }
    keys.tuningStarted();
    for (;;) {
        std::uint8_t code = waitForKey();
        const bool extended = code == kKeyExtended;
        if (extended) {
            code = readKey();
        } else if (code == kKeyEscape) {
            if (keys.endOnEscape()) {
                stopAtSweepEnd();
            }
            continue;
        }
        int steps = 0;
        if (extended) {
            switch (code) {
                case kScanRight:
                    steps = 1;
                    break;
                case kScanLeft:
                    steps = -1;
                    break;
                case kScanPgUp:
                    steps = kPageSteps;
                    break;
                case kScanPgDn:
                    steps = -kPageSteps;
                    break;
                case kScanUp:
                case kScanDown:
                    moveTuningStar(code == kScanDown ? 1 : -1, slots);
                    keys.tuned();
                    continue;
                default:
                    break;
            }
        }
        if (steps != 0) {
            if (tuneShownSlot(steps)) {
                keys.tuned();
            } else {
                errorTone();
            }
            continue;
        }
        if (keys.otherKey(code, extended) == TuningReply::stopTuning) {
            break;
        }
    }
    ringNewestPoint = false;
    restoreCrtMode();
    clearScreen();
}

}  // namespace smith
