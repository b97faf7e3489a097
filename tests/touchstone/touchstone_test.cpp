// The Touchstone reader against impedances worked out here with std::complex, its
// refusals with their positions, and the load between a file's points.
#include "touchstone/touchstone.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace smith {
namespace {

using Complex = std::complex<double>;

// std::polar takes radians, while the MA and DB rows give their angles in degrees. The magnitude
// must not be negative. For example, 0.4 at 90 degrees comes out as about 0 + 0.4i.
Complex polarDegrees(double magnitude, double degrees) {
    return std::polar(magnitude, degrees * std::numbers::pi / 180);
}

// The load of a reflection coefficient against r ohms.
Complex impedanceOfGamma(Complex gamma, double r) {
    // The inverse of gamma = (Z - r) / (Z + r). A gamma of 0 gives r itself, and 0.3 against 50
    // ohms gives 50 * 1.3 / 0.7, about 92.86 ohms. A gamma of exactly 1 would divide by zero, so
    // no row of expected values uses it.
    return r * (1.0 + gamma) / (1.0 - gamma);
}

// One accepted file. The name becomes part of the test's name, so it must be unique in the table
// and hold only letters, digits and underscores.
struct ReadCase {
    const char* name;
    const char* text;
    double frequencyMHz;  // of the file's one point
    // Stated in ohms whatever the file's own form: a row with normalised values multiplies the
    // reference in, so 1.2 + 0.4i against 50 is expected as 60 + 20i.
    Complex expectedOhms;
};

// Every row describes one point at 145 MHz, so a wrong unit shows at once: 0.145 in GHz, 145000 in
// kHz and 145e6 in Hz must all arrive as 145. The version 1 rows scale Z and Y by the reference
// (0.8 at 20 degrees for Y against 25 is 31.25 ohms at -20 degrees), while the version 2 rows take
// ohms and siemens as they stand, so the [Reference] 75 beside 36.5 - 12i changes nothing in the
// result.
const ReadCase kReadCases[] = {
    {"DefaultsAreGigahertzScatteringMagnitudeAngle50", "#\n0.145 0.5 30\n", 145,
     impedanceOfGamma(polarDegrees(0.5, 30), 50)},
    {"NoOptionLineAtAll", "0.145 0.5 30\n", 145, impedanceOfGamma(polarDegrees(0.5, 30), 50)},
    {"MegahertzRealImaginary", "# MHz S RI R 50\n145 0.2 -0.3\n", 145,
     impedanceOfGamma({0.2, -0.3}, 50)},
    {"KilohertzDecibelsAgainst75", "# kHz S DB R 75\n145000 -6 -45\n", 145,
     impedanceOfGamma(polarDegrees(std::pow(10.0, -6.0 / 20), -45), 75)},
    {"HertzImpedanceNormalisedInVersion1", "# Hz Z RI R 50\n145e6 1.2 0.4\n", 145,
     Complex(1.2, 0.4) * 50.0},
    {"AdmittanceNormalisedInVersion1", "# MHz Y MA R 25\n145 0.8 20\n", 145,
     25.0 / polarDegrees(0.8, 20)},
    {"OptionsInAnyCaseAndOrder", "#ri   r 50 mhz s\n145 0.1 0.1\n", 145,
     impedanceOfGamma({0.1, 0.1}, 50)},
    {"HashRunsIntoFirstOption", "#GHz S RI\n0.145 0.1 0.2\n", 145,
     impedanceOfGamma({0.1, 0.2}, 50)},
    {"CommentsBlankLinesCarriageReturnsAndPlusSigns",
     "! measured in the car park\r\n\r\n# MHz S RI R 50 ! the usual\r\n  +145  +0.25 -0.5 ! "
     "one\r\n",
     145, impedanceOfGamma({0.25, -0.5}, 50)},
    {"ByteOrderMarkBeforeTheOptionLine", "\xEF\xBB\xBF# MHz S RI R 50\r\n145 0.2 0.1\r\n", 145,
     impedanceOfGamma({0.2, 0.1}, 50)},
    {"CarriageReturnsAloneEndTheLines", "! from an old Mac\r# MHz S RI R 50\r\r145 0.2 0.1\r", 145,
     impedanceOfGamma({0.2, 0.1}, 50)},
    {"ReferenceAtTheLargestTheChartEvaluates", "# MHz Z RI R 1e12\n145 1 0.5\n", 145,
     Complex(1, 0.5) * 1e12},
    {"LaterOptionLinesAreIgnored", "# MHz S RI R 50\n# GHz Z MA R 75\n145 0.3 0\n", 145,
     impedanceOfGamma({0.3, 0}, 50)},
    {"Version2ImpedanceInOhms",
     "[Version] 2.0\n# MHz Z RI R 50\n[Number of Ports] 1\n[Number of Frequencies] 1\n"
     "[Reference] 75\n[Network Data]\n145 36.5 -12\n[End]\n",
     145, Complex(36.5, -12)},
    {"Version2AdmittanceInSiemens",
     "[version] 2.0\n# MHz Y RI\n[number   of ports] 1\n[Number of Frequencies] 1\n"
     "[Network Data]\n145 0.02 0.01\n[END]\nanything after the end\n",
     145, 1.0 / Complex(0.02, 0.01)},
    {"Version2ScatteringAgainstItsReference",
     "[Version] 2.0\n# MHz S MA\n[Number of Ports] 1\n[Number of Frequencies] 1\n"
     "[Reference]\n100\n[Begin Information]\nvendor text [x] 1 2 3\n[End Information]\n"
     "[Network Data]\n145 0.4 90\n[End]\n",
     145, impedanceOfGamma(polarDegrees(0.4, 90), 100)},
};

// The instantiated cases run as Formats/TouchstoneRead, so the plain TEST further down that uses
// the same suite name does not collide with this fixture.
class TouchstoneRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(TouchstoneRead, GivesTheImpedanceTheFileMeans) {
    const ReadCase& c = GetParam();
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    // An assertion, not an expectation: after a refusal the points indexed below need not exist.
    // The reader's message is printed to tell which rule refused the row.
    ASSERT_TRUE(readTouchstone(c.text, data, problem, warnings)) << problem.message;
    EXPECT_TRUE(warnings.empty());
    ASSERT_EQ(data.points.size(), 1u);
    EXPECT_NEAR(data.points[0].frequencyMHz, c.frequencyMHz, 1e-9);
    Impedance load;
    // Asks at the frequency that was read, not at c.frequencyMHz. A one-point file covers a single
    // frequency, and a value such as 0.145 GHz may convert to a neighbour of 145, which would
    // leave the exact 145 outside the range.
    ASSERT_TRUE(measuredImpedanceAt(data, data.points[0].frequencyMHz, load));
    // Relative to the size of the whole impedance, because the rows run from tens of ohms to about
    // 1.1e12. Both parts share it, so an expected reactance of 0, as for gamma 0.3, still gets a
    // usable margin (about 9e-8 ohms).
    const double tolerance = 1e-9 * std::abs(c.expectedOhms);
    EXPECT_NEAR(load.resistanceOhms, c.expectedOhms.real(), tolerance);
    EXPECT_NEAR(load.reactanceOhms, c.expectedOhms.imag(), tolerance);
}

// Names each case after its row instead of its index, so a failure reads as .../NoOptionLineAtAll
// and rows can be inserted without renaming the others.
INSTANTIATE_TEST_SUITE_P(Formats, TouchstoneRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& row) { return std::string(row.param.name); });

// One refused file with the exact complaint and its place.
struct BadCase {
    const char* name;
    const char* text;
    int line;
    // Counted from 1 with leading blanks included, so the 144 in "  144 0 0" stands at 3. It
    // points at the offending word. For a number that is missing it is the place just after the
    // line's end (8 for "145 0.1"), and 0 means that no single column is to blame.
    int column;
    const char* message;
};

const BadCase kBadCases[] = {
    {"TooFewNumbers", "# MHz S RI\n140 0.1 0.2\n145 0.1\n", 3, 8,
     "a data line holds a frequency and two numbers; this one has a frequency and 1 number"},
    {"MorePortsThanOne", "# MHz S RI\n145 0.1 0.2 0.9 0 0.9 0 0.1 0.2\n", 2, 13,
     "a data line of a one-port file holds a frequency and two numbers; this one has a "
     "frequency and 8 numbers (is it a file of more ports?)"},
    {"FrequencyGoesBack", "# MHz S RI\n145 0.1 0.2\n146 0.1 0.2\n  144 0 0\n", 4, 3,
     "frequency \"144\" does not rise above the one of line 3; frequencies must increase from "
     "line to line"},
    {"FrequencyRepeats", "# MHz S RI\n145 0.1 0.2\n145 0.1 0.2\n", 3, 1,
     "frequency \"145\" does not rise above the one of line 2; frequencies must increase from "
     "line to line"},
    {"OptionLineAfterTheData", "! exported\n14 0.1 0.2\n15 0.1 0.2\n# MHz S RI R 50\n140 0 0\n", 4,
     1, "the option line comes before the data, which begins on line 2"},
    {"ReflectionBeyondAnyLoad", "# MHz S RI\n140 0.1 0.2\n141 -0.49e204 0.04\n", 3, 5,
     "this point's reflection coefficient is too large to give a finite impedance"},
    {"NegativeFrequency", "# MHz S RI\n-1 0.1 0.2\n", 2, 1, "a frequency is not below 0"},
    {"UnknownOption", "# MHz S RI Q\n145 0.1 0.2\n", 1, 12,
     "unknown option \"Q\"; the option line takes Hz, kHz, MHz or GHz, S, Y or Z, MA, DB or RI, "
     "and R with the reference resistance"},
    {"TwoPortParameterIsNoOption", "# MHz H RI\n", 1, 7,
     "unknown option \"H\"; the option line takes Hz, kHz, MHz or GHz, S, Y or Z, MA, DB or RI, "
     "and R with the reference resistance"},
    {"ControlCharactersAreEscaped", "# MHz \x1b]0;x\n", 1, 7,
     "unknown option \"\\u001b]0;x\"; the option line takes Hz, kHz, MHz or GHz, S, Y or Z, MA, "
     "DB or RI, and R with the reference resistance"},
    {"ReferenceNotPositive", "# MHz S RI R 0\n", 1, 14,
     "the reference resistance \"0\" is not a number of ohms above 0"},
    {"ReferenceMissing", "# MHz S RI R\n", 1, 12, "R needs the reference resistance in ohms"},
    {"ReferenceTooLarge", "# MHz S RI R 1e308\n145 0 0\n", 1, 14,
     "the reference resistance \"1e308\" is outside the range the chart evaluates (1e-12 to "
     "1e12 ohms)"},
    {"Version2ReferenceTooSmall", "[Version] 2.0\n# MHz S RI\n[Reference] 1e-13\n", 3, 13,
     "the reference resistance \"1e-13\" is outside the range the chart evaluates (1e-12 to "
     "1e12 ohms)"},

    {"NotANumber", "# MHz S RI\n145 0.1 abc\n", 2, 9, "\"abc\" is not a number"},
    {"NotFinite", "# MHz S RI\n145 nan 0\n", 2, 5, "\"nan\" is not a number"},
    {"DecimalComma", "# MHz S RI\n145 0,1 0\n", 2, 5, "\"0,1\" is not a number"},
    {"OpenCircuit", "# MHz S RI\n145 1 0\n", 2, 5,
     "this point is an open circuit, which has no finite impedance"},
    {"ImpedanceOfMinusTheReference", "# MHz Z RI\n145 -1 0\n", 2, 5,
     "this point gives no finite reflection coefficient"},
    {"Version2ImpedanceOfMinusTheReferenceInOhms",
     "[Version] 2.0\n# MHz Z RI R 75\n[Number of Ports] 1\n[Number of Frequencies] 1\n"
     "[Network Data]\n145 -75 0\n[End]\n",
     6, 5, "this point gives no finite reflection coefficient"},
    {"AdmittanceOfMinusTheReference", "# MHz Y RI R 25\n145 -1 0\n", 2, 5,
     "this point gives no finite reflection coefficient"},
    {"NoData", "! nothing here\n# MHz S RI\n", 0, 0, "the file holds no data"},
    {"KeywordInVersion1", "# MHz S RI\n[Number of Ports] 1\n", 2, 1,
     "keywords in brackets belong to version 2.0 files, which begin with [Version] 2.0"},
    {"OtherVersion", "[Version] 1.1\n", 1, 11, "this program reads Touchstone version 1 and 2.0"},
    {"VersionNotFirst", "# MHz S RI\n[Version] 2.0\n", 2, 1,
     "[Version] must come before everything else"},
    {"Version2WithTwoPorts", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 2\n", 3, 19,
     "a load is a one-port network; this file has \"2\" ports"},
    {"Version2DataBeforeNetworkData",
     "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 1\n145 0 0\n", 5, 1,
     "data comes after [Network Data] in a version 2.0 file"},
    {"Version2NetworkDataTooEarly", "[Version] 2.0\n# MHz S RI\n[Network Data]\n", 3, 1,
     "[Network Data] comes after the option line, [Number of Ports] and [Number of "
     "Frequencies]"},
    {"Version2CountDisagrees",
     "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 2\n"
     "[Network Data]\n145 0 0\n[End]\n",
     7, 0, "[Number of Frequencies] says 2, but the file holds 1"},
    {"Version2WithoutEnd",
     "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Number of Frequencies] 1\n"
     "[Network Data]\n145 0 0\n",
     7, 0, "a version 2.0 file ends with [End]"},
    {"Version2UnknownKeyword", "[Version] 2.0\n[Two-Port Data Order] 12_21\n", 2, 1,
     "unknown keyword \"two-port data order\"; a one-port file of version 2.0 knows [Version], "
     "[Number of Ports], [Number of Frequencies], [Reference], [Network Data] and [End]"},
    {"Version2TwoReferences", "[Version] 2.0\n# MHz S RI\n[Number of Ports] 1\n[Reference] 50 75\n",
     4, 16, "a one-port file has one reference resistance"},
    {"UnclosedKeyword", "[Version 2.0\n", 1, 1, "this keyword has no closing \"]\""},
};

class TouchstoneRefusal : public ::testing::TestWithParam<BadCase> {};

TEST_P(TouchstoneRefusal, SaysWhatAndWhere) {
    const BadCase& c = GetParam();
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    // Only an expectation, so if a file is wrongly accepted the message and position are still
    // compared and reported with it.
    EXPECT_FALSE(readTouchstone(c.text, data, problem, warnings));
    EXPECT_EQ(problem.message, c.message);
    EXPECT_EQ(problem.line, c.line);
    EXPECT_EQ(problem.column, c.column);
    // A refusal must not leave half a file behind: in FrequencyGoesBack two good points come
    // before the bad line, and neither may remain.
    EXPECT_TRUE(data.points.empty());
}

INSTANTIATE_TEST_SUITE_P(BadFiles, TouchstoneRefusal, ::testing::ValuesIn(kBadCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A point that reflects more than it is sent is read, and said once, at the first.
TEST(TouchstoneRead, APointOfNoPassiveLoadIsAWarningAtItsLine) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    ASSERT_TRUE(readTouchstone("# MHz S MA\n140 0.9 0\n141 1.05 10\n142 1 20\n143 1.2 -5\n", data,
                               problem, warnings));
    // A warning drops nothing; the points above 1 are kept with the rest.
    EXPECT_EQ(data.points.size(), 4u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].line, 3);
    EXPECT_EQ(warnings[0].column, 5);
    // The count leaves out the point that is named, so two points above 1 read as "1 more point".
    EXPECT_EQ(warnings[0].message,
              "the reflection coefficient of this point is 1.05, and that of 1 more point is above "
              "1 too: no passive load reflects more than it is sent; the chart shows such a load "
              "at its rim");
    std::string rim = "# MHz S MA\n";
    // 36 points from 5 to 355 degrees, at frequencies rising from 105 to 455. Angle 0 is left out
    // because magnitude 1 there is an open circuit, which is refused. Once turned into real and
    // imaginary parts, a magnitude of 1 can come back a rounding step above 1, and that must not
    // raise the warning.
    for (int degrees = 5; degrees < 360; degrees += 10) {
        rim += std::to_string(100 + degrees) + " 1 " + std::to_string(degrees) + "\n";
    }
    // Reuses the vector that still holds the warning of the first read, so the check below also
    // requires the reader to empty it.
    ASSERT_TRUE(readTouchstone(rim, data, problem, warnings)) << problem.message;
    EXPECT_TRUE(warnings.empty()) << "the rim itself is passive, at every angle";
}

TEST(TouchstoneLoad, InterpolatesTheReflectionCoefficientBetweenPoints) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    // The ends are 150 + 100i and 25 - 25i ohms. Interpolating impedance would give 87.5 + 37.5i
    // at 145 MHz, whereas interpolating gamma gives 0.2 - 0.1i, about 73.08 - 15.38i ohms, so the
    // test tells the two apart.
    ASSERT_TRUE(
        readTouchstone("# MHz S RI R 50\n140 0.6 0.2\n150 -0.2 -0.4\n", data, problem, warnings));
    struct Case {
        double frequencyMHz;
        Complex gamma;
    };
    // Both end points belong to the range. 142.5 is a quarter of the way: 0.6 - 0.25 * 0.8 = 0.4
    // and 0.2 - 0.25 * 0.6 = 0.05.
    for (const Case& c : {Case{140, {0.6, 0.2}}, Case{150, {-0.2, -0.4}}, Case{145, {0.2, -0.1}},
                          Case{142.5, {0.4, 0.05}}}) {
        Impedance load;
        ASSERT_TRUE(measuredImpedanceAt(data, c.frequencyMHz, load)) << c.frequencyMHz;
        const Complex expected = impedanceOfGamma(c.gamma, 50);
        EXPECT_NEAR(load.resistanceOhms, expected.real(), 1e-9) << c.frequencyMHz;
        EXPECT_NEAR(load.reactanceOhms, expected.imag(), 1e-9) << c.frequencyMHz;
    }
}

TEST(TouchstoneLoad, FindsTheNeighboursOnAnUnevenGrid) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    // The steps are 0.5, 0.5 and 9 MHz, so a neighbour computed from an average step would be
    // wrong. The option line names no reference, hence the default 50 in the expected values.
    ASSERT_TRUE(readTouchstone("# MHz S RI\n140 0 0\n140.5 0.1 0\n141 0.2 0\n150 0.4 0.2\n", data,
                               problem, warnings));
    struct Case {
        double frequencyMHz;
        Complex gamma;
    };
    // Two frequencies fall on inner points and two halfway between neighbours: 145.5 lies midway
    // from 141 to 150, which gives (0.2 + 0.4) / 2 = 0.3 and 0.1.
    for (const Case& c : {Case{140.25, {0.05, 0}}, Case{140.5, {0.1, 0}}, Case{145.5, {0.3, 0.1}},
                          Case{141, {0.2, 0}}}) {
        Impedance load;
        ASSERT_TRUE(measuredImpedanceAt(data, c.frequencyMHz, load)) << c.frequencyMHz;
        const Complex expected = impedanceOfGamma(c.gamma, 50);
        EXPECT_NEAR(load.resistanceOhms, expected.real(), 1e-9) << c.frequencyMHz;
        EXPECT_NEAR(load.reactanceOhms, expected.imag(), 1e-9) << c.frequencyMHz;
    }
}

TEST(TouchstoneLoad, OutsideTheFilesRangeThereIsNoLoad) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    ASSERT_TRUE(readTouchstone("# MHz S RI\n140 0 0\n150 0 0\n", data, problem, warnings));
    // Values that no point of the file would give, so the checks at the end show that a failed
    // lookup leaves the caller's load untouched.
    Impedance load{1, 2};
    // NaN compares false with everything, so a range check that only asks "below the first or
    // above the last" would let it through.
    for (const double f : {139.999, 150.001, -1.0, std::nan("")}) {
        EXPECT_FALSE(measuredImpedanceAt(data, f, load)) << f;
    }
    EXPECT_EQ(load.resistanceOhms, 1);
    EXPECT_EQ(load.reactanceOhms, 2);
}

class TouchstoneFile : public ::testing::Test {
  protected:
    // A folder of each test's own: ctest runs these tests side by side.
    smith::testing::TempFolder temp{"touchstone"};
    // Must stay declared after temp: members are initialised in the order of declaration, and this
    // one reads temp's path.
    const std::filesystem::path folder = temp.path();
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder / name;
        // Binary mode keeps the line ends as given. The unnamed stream is destroyed at the end of
        // this statement, so the file is flushed and closed before its path is handed to the
        // reader.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(TouchstoneFile, NamesAreReadInAnyCaseAndMorePortsAreRefusedUnread) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    EXPECT_TRUE(
        readTouchstoneFile(write("ANT.S1P", "# MHz S RI\n145 0 0\n"), data, problem, warnings));
    EXPECT_TRUE(
        readTouchstoneFile(write("ant.ts", "# MHz S RI\n145 0 0\n"), data, problem, warnings));
    // The contents are the same valid one-port text as in the two files above, so only the name
    // can be the reason for the refusal.
    EXPECT_FALSE(
        readTouchstoneFile(write("amp.s2p", "# MHz S RI\n145 0 0\n"), data, problem, warnings));
    EXPECT_EQ(problem.message,
              "the name says it holds a 2-port network; a load is a one-port file (.s1p)");
    EXPECT_FALSE(readTouchstoneFile(folder / "missing.s1p", data, problem, warnings));
    EXPECT_EQ(problem.message, "cannot be read: No such file or directory");
}

// A folder reads as no data and a pipe would keep the program waiting: neither is opened.
TEST_F(TouchstoneFile, OnlyAPlainFileIsRead) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    // The folder carries an accepted suffix, so it gets past the check of the name and is refused
    // for what it is.
    std::filesystem::create_directory(folder / "ant.s1p");
    EXPECT_FALSE(readTouchstoneFile(folder / "ant.s1p", data, problem, warnings));
    EXPECT_EQ(problem.message, "is a folder, not a Touchstone file");
    // Nothing ever writes to this pipe. A reader that opened it in the ordinary blocking way
    // before looking at its type would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "pipe.s1p").c_str(), 0600), 0);
    EXPECT_FALSE(readTouchstoneFile(folder / "pipe.s1p", data, problem, warnings));
    EXPECT_EQ(problem.message, "is not a plain file");
}

TEST_F(TouchstoneFile, TooLargeAFileIsRefused) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    // Each line is valid alone, but the repeated frequency would be refused on the second one. The
    // message expected below therefore shows that size is judged before the contents.
    const std::string line = "145 0 0 ! padding padding padding padding padding padding\n";
    std::string text;
    // Stops at the first length above the limit, so the text exceeds it by no more than one line.
    while (text.size() <= kLargestTouchstoneFileBytes) {
        text += line;
    }
    EXPECT_FALSE(readTouchstoneFile(write("big.s1p", text), data, problem, warnings));
    EXPECT_EQ(problem.line, 0);
    EXPECT_EQ(problem.message, "is larger than the 8 MB a measured load may take");
}

// The examples' antenna is the model its tool states: a series R, L, C of 73 ohms,
// resonant at 144 MHz with a Q of 12, worked out here anew from those three figures.
TEST(TouchstoneExample, TheDipoleFileHoldsItsModel) {
    TouchstoneData data;
    TouchstoneProblem problem;
    std::vector<TouchstoneProblem> warnings;
    ASSERT_TRUE(readTouchstoneFile(std::filesystem::path(SMITH_SOURCE_DIR) / "examples/dipole.s1p",
                                   data, problem, warnings))
        << problem.message;
    EXPECT_TRUE(warnings.empty());
    // 121 points from 130 to 160 MHz, which is a step of 0.25 MHz when they are evenly spaced.
    ASSERT_EQ(data.points.size(), 121u);
    EXPECT_EQ(data.points.front().frequencyMHz, 130);
    EXPECT_EQ(data.points.back().frequencyMHz, 160);
    const double resonance = 2 * std::numbers::pi * 144e6;
    // From Q = w0 * L / R: 12 * 73 = 876 ohms of reactance at resonance, about 0.968 microhenry.
    const double inductance = 12 * 73 / resonance;
    // From w0 * w0 * L * C = 1, about 1.26 picofarad, so the two reactances cancel at 144 MHz.
    const double capacitance = 1 / (resonance * resonance * inductance);
    for (const TouchstonePoint& point : data.points) {
        const double w = 2 * std::numbers::pi * point.frequencyMHz * 1e6;
        // The resistance is the same at every point; only the reactance moves, from about -179.5
        // ohms at 130 MHz through 0 at 144 to about +184.9 at 160.
        const Complex model(73, w * inductance - 1 / (w * capacitance));
        Impedance load;
        ASSERT_TRUE(measuredImpedanceAt(data, point.frequencyMHz, load));
        // An absolute margin, much wider than the 1e-9 used elsewhere, because the numbers in the
        // file are decimal text with a limited number of digits.
        EXPECT_NEAR(load.resistanceOhms, model.real(), 1e-4) << point.frequencyMHz;
        EXPECT_NEAR(load.reactanceOhms, model.imag(), 1e-4) << point.frequencyMHz;
    }
}

}  // namespace
}  // namespace smith
