/*
 * Holds a Files implementation to one set of rules for reading and writing INI values, each case
 * working on a config.ini in a folder of its own. The fixture builds that folder and the Files
 * under test, and the cases mostly put raw bytes on disk, go through readIniValue or
 * writeIniValue, and then look at the returned value and at the file. Checks of exact bytes depend
 * on what the target promises: expectFile falls back to reading entries one by one.
 */
#include <fstream>
#include <sstream>
#include <system_error>

#include "unit/ini/ini_contract.h"

namespace spotwise {

namespace fs = std::filesystem;

void IniContract::SetUp() {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Target and test name together keep the folders of different backends and cases apart, so
    // target names must differ and be usable in a path. A parameterized test is called something
    // like `Case/0`; the part from the slash on is cut off, as it would add a folder level.
    dir_ = fs::temp_directory_path() / "spotwise-ini-contract" /
           (GetParam().name + "-" + name.substr(0, name.find('/')));
    std::error_code ec;
    // Clears what an earlier run may have left, since several cases rely on config.ini not
    // existing yet. The folder must be there before `make` receives it.
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_);
    files_ = GetParam().make(dir_);
}

void IniContract::TearDown() {
    std::error_code ec;
    // Undoes the read-only attribute one case sets, even if that case stopped early, because it
    // can block the removal on some systems. The Files is released before its folder goes.
    if (fs::exists(file(), ec)) files_->setFileAttributes(file(), 0);
    files_.reset();
    fs::remove_all(dir_, ec);
}

void IniContract::writeFile(const std::string& bytes) const {
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the bytes are on disk before the Files reads them.
    std::ofstream(file(), std::ios::binary) << bytes;
}

std::string IniContract::readFile() const {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

void IniContract::expectFile(const std::string& expected) const {
    if (GetParam().keepsEveryByte) {
        EXPECT_EQ(readFile(), expected);
        return;
    }
    // Walks `expected` as a reader would, remembering the current section: `keep = me` under
    // [other] becomes a lookup of `keep` that must give `me`. Comments, blank lines and the order
    // of entries are not compared here.
    std::istringstream lines(expected);
    std::string line, section;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with("[")) section = line.substr(1, line.find(']') - 1);
        const auto eq = line.find('=');
        if (line.starts_with(";") || eq == std::string::npos) continue;
        // A text of blanks alone ends up empty: the first erase removes everything, and the second
        // then starts at npos + 1, which is 0.
        auto trim = [](std::string t) {
            t.erase(0, t.find_first_not_of(' '));
            t.erase(t.find_last_not_of(' ') + 1);
            return t;
        };
        EXPECT_EQ(files_->readIniValue(file(), section, trim(line.substr(0, eq)), "?"),
                  trim(line.substr(eq + 1)))
            << line;
    }
}

namespace {

TEST_P(IniContract, CreatesAMissingFileWithTheSectionAndKey) {
    EXPECT_TRUE(files_->writeIniValue(file(), "rirarevozur", "x1", "100"));
    expectFile("[rirarevozur]\r\nx1=100\r\n");
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "x1", {}), "100");
}

TEST_P(IniContract, ReplacesInPlaceAddsKeysAndSectionsAndKeepsEverythingElse) {
    const std::string before =
        "; settings\r\n[other]\r\nx1=5\r\nkeep = me\r\n\r\n[rirarevozur]\r\nx1=1\r\n"
        "rjk=112\r\n\r\n[last]\r\nz=\xB2\xE2\r\n";
    writeFile(before);
    EXPECT_TRUE(files_->writeIniValue(file(), "rirarevozur", "x1", "100"));
    EXPECT_TRUE(files_->writeIniValue(file(), "rirarevozur", "gao", "200"));
    // The new key belongs right after the last entry of its section, before the blank line, and x1
    // in [other] must keep its 5. The two bytes above 0x7F have to pass through without any
    // conversion.
    expectFile(
        "; settings\r\n[other]\r\nx1=5\r\nkeep = me\r\n\r\n[rirarevozur]\r\nx1=100\r\n"
        "rjk=112\r\ngao=200\r\n\r\n[last]\r\nz=\xB2\xE2\r\n");

    const std::string kept = readFile();
    EXPECT_TRUE(files_->writeIniValue(file(), "new", "k", "v"));
    if (GetParam().keepsEveryByte) {
        const std::string after = readFile();
        // The old content must remain as an untouched beginning. Searching from its end leaves
        // open what separates it from the new section, such as a blank line.
        EXPECT_EQ(after.substr(0, kept.size()), kept);
        EXPECT_NE(after.find("[new]\r\nk=v\r\n", kept.size()), std::string::npos);
    }
    EXPECT_EQ(files_->readIniValue(file(), "new", "k", {}), "v");
    EXPECT_EQ(files_->readIniValue(file(), "other", "x1", {}), "5");
    EXPECT_EQ(files_->readIniValue(file(), "other", "keep", {}), "me");
    EXPECT_EQ(files_->readIniValue(file(), "last", "z", {}), "\xB2\xE2");
}

TEST_P(IniContract, MatchesNamesIgnoringCaseAndBlanks) {
    writeFile("[Rirarevozur]\r\n  X1 =  100  \r\nrjk_=0\r\n");
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "x1", {}), "100");
    EXPECT_EQ(files_->readIniValue(file(), " RIRAREVOZUR ", "  x1", {}), "100");
    EXPECT_TRUE(files_->writeIniValue(file(), "RIRAREVOZUR", "x1", "7"));
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "X1", {}), "7");
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "rjk_", {}), "0");
    const std::string content = readFile();
    // The search starts at 1 to pass over the bracket of the one existing header; a second one
    // would mean that the write missed the section because of its case.
    EXPECT_EQ(content.find('[', 1), std::string::npos) << "no second section: " << content;
}

TEST_P(IniContract, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "rjk", "112"), "112");
    EXPECT_EQ(files_->readIniValue(dir_ / "no" / "config.ini", "s", "k", "d"), "d");
    writeFile("[rirarevozur]\r\nkuan=300\r\nx1=\r\n");
    EXPECT_EQ(files_->readIniValue(file(), "other", "kuan", "d"), "d");
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "gao", "d"), "d");
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "gao", {}), "");
    // A key that is present with nothing after the equals sign counts as found, so it gives an
    // empty value and not the default.
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "x1", "d"), "");
    EXPECT_EQ(files_->readIniValue(file(), "rirarevozur", "kuan", "d"), "300");
}

TEST_P(IniContract, EmptyNamesReadEmptyAndWriteNothing) {
    writeFile("[s]\r\nk=1\r\n");
    for (const std::string empty : {"", " ", "\t "}) {
        // A blank name differs from a missing one: the answer is empty even though a default is
        // given. Tabs count as blanks too.
        EXPECT_EQ(files_->readIniValue(file(), empty, "k", "d"), "") << '"' << empty << '"';
        EXPECT_EQ(files_->readIniValue(file(), "s", empty, "d"), "") << '"' << empty << '"';
        // The return values are left open for blank names; the comparison at the end requires only
        // that the file did not change.
        files_->writeIniValue(file(), empty, "k", "2");
        files_->writeIniValue(file(), "s", empty, "2");
    }
    EXPECT_EQ(files_->readIniValue(fs::path(), "s", "k", "d"), "");
    EXPECT_FALSE(files_->writeIniValue(fs::path(), "s", "k", "2"));
    EXPECT_EQ(readFile(), "[s]\r\nk=1\r\n");
}

TEST_P(IniContract, ReadOnlyFileOrMissingDirectoryRefusesTheWrite) {
    writeFile("[s]\r\nk=1\r\n");
    if (GetParam().refusesReadOnly) {
        // Attribute 0x1 is read-only. The write must report failure and leave the old value
        // readable.
        ASSERT_TRUE(files_->setFileAttributes(file(), 0x1));
        EXPECT_FALSE(files_->writeIniValue(file(), "s", "k", "2"));
        EXPECT_EQ(readFile(), "[s]\r\nk=1\r\n");
        EXPECT_EQ(files_->readIniValue(file(), "s", "k", {}), "1");
    }
    EXPECT_FALSE(files_->writeIniValue(dir_ / "missing" / "config.ini", "s", "k", "2"));
    // A refused write must not create the missing folder on the way.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_P(IniContract, LongValuesReadBackCutTo10239Bytes) {
    std::string value(20000, 'x');
    // Digits at every seventh place break up the run of x, so a value cut at the wrong end or
    // shifted by a byte does not compare equal.
    for (std::size_t i = 0; i < value.size(); i += 7) value[i] = static_cast<char>('0' + i % 10);
    EXPECT_TRUE(files_->writeIniValue(file(), "s", "k", value));
    EXPECT_EQ(files_->readIniValue(file(), "s", "k", {}), value.substr(0, 10239));
}

TEST_P(IniContract, KeepsTheLineEndsOfAnLfFile) {
    writeFile("[s]\nk=1\n[t]\nm=2");
    EXPECT_TRUE(files_->writeIniValue(file(), "s", "k", "5"));
    EXPECT_TRUE(files_->writeIniValue(file(), "s", "j", "6"));
    EXPECT_TRUE(files_->writeIniValue(file(), "t", "n", "7"));
    // `j` goes to the end of [s], not of the file. The last line had no line break, so one is
    // added before `n`, and the new line gets its own, all as plain LF.
    expectFile("[s]\nk=5\nj=6\n[t]\nm=2\nn=7\n");
}

TEST_P(IniContract, AnEntryAddedAfterALastLineWithoutALineBreakReadsBack) {
    // The last line ends in nothing, or in a carriage return alone, which a reader keeps in the
    // line: the added entry must still start a line of its own.
    for (const std::string ending : {"", "\r"}) {
        writeFile("[s]\nk=1" + ending);
        EXPECT_TRUE(files_->writeIniValue(file(), "s", "j", "6"));
        // Were the entry glued to the last line, `j` would not be found and the lookup would
        // return `?`.
        EXPECT_EQ(files_->readIniValue(file(), "s", "j", "?"), "6") << "ending " << ending.size();
    }
}

}  // namespace
}  // namespace spotwise
