// Sidecars: what is written reads back as the same position, a merge keeps
// everything another program wrote, a shared NAME.xmp is never taken, and the
// journal's undo puts back exactly what was there.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "exif/xmp_reader.h"
#include "geotag/geotag_journal.h"
#include "geotag/sidecar_target.h"
#include "geotag/xmp_sidecar_writer.h"
#include "tests/support/exif_builder.h"

namespace rideridu {
namespace {

using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Latitude and longitude are in 1e-7 degrees, altitude in centimetres, time in milliseconds since
// 1970. The negative values bring in the S and W letters and a height below sea level.
const SidecarPosition kSouthWest{-338567834, -1512153721, -1250, 1718445600250};

TEST(SidecarTextTest, NewSidecarReadsBackExactly) {
  // The fraction of a degree becomes minutes: 0.1234567 * 60 = 7.407402. Six decimals of a minute
  // are finer than 1e-7 degrees, so no digit is lost.
  EXPECT_EQ(XmpLatitudeText(481234567), "48,07.407402N");
  EXPECT_EQ(XmpLongitudeText(-1512153721), "151,12.922326W");
  const XmpFinds finds = ParseXmp(NewSidecarText(kSouthWest));
  ASSERT_TRUE(finds.parsed) << finds.error;
  EXPECT_EQ(finds.latitude_microdegrees, -33856783);
  EXPECT_EQ(finds.longitude_microdegrees, -151215372);
  EXPECT_EQ(finds.altitude_centimetres, -1250);
  // The 250 ms of kSouthWest do not show here: the time reads back in whole seconds.
  EXPECT_EQ(finds.gps_utc, "2024-06-15T10:00:00Z");
}

// A sidecar as a photo manager leaves it: its own namespaces, a rating, a
// keyword list, a comment, and an older position written as elements.
constexpr const char* kForeignSidecar =
    "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
    "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Other 1.0\">\n"
    " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
    "  <!-- kept -->\n"
    "  <rdf:Description rdf:about=\"\" "
    "xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
    "    xmlns:dt=\"http://darktable.sf.net/\" "
    "xmlns:ex=\"http://ns.adobe.com/exif/1.0/\"\n"
    "    xmp:Rating=\"4\" dt:history_end=\"3\">\n"
    "   <ex:GPSLatitude>10,0.0N</ex:GPSLatitude>\n"
    "   <ex:GPSLongitude>20,0.0E</ex:GPSLongitude>\n"
    "   <ex:GPSVersionID>2.3.0.0</ex:GPSVersionID>\n"
    "   <dc:subject xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
    "    <rdf:Bag><rdf:li>holiday</rdf:li><rdf:li>Berg &amp; "
    "Tal</rdf:li></rdf:Bag>\n"
    "   </dc:subject>\n"
    "  </rdf:Description>\n"
    " </rdf:RDF>\n"
    "</x:xmpmeta>\n"
    "<?xpacket end=\"w\"?>";

// ParseXmp shows that a reader finds the new position. The searches in the raw text show that the
// rest kept its spelling, such as an escaped ampersand, which a parse would hide.
TEST(SidecarTextTest, MergeReplacesOnlyThePosition) {
  const SidecarMerge merge = MergeSidecarText(kForeignSidecar, kSouthWest);
  ASSERT_TRUE(merge.ok) << merge.error;
  const XmpFinds finds = ParseXmp(merge.text);
  EXPECT_EQ(finds.latitude_microdegrees, -33856783);
  EXPECT_EQ(finds.longitude_microdegrees, -151215372);
  // Everything else is still there, with its namespaces and prefixes.
  for (const char* kept :
       {"<!-- kept -->", "x:xmptk=\"Other 1.0\"", "xmp:Rating=\"4\"",
        "dt:history_end=\"3\"", "xmlns:dt=\"http://darktable.sf.net/\"",
        "<ex:GPSVersionID>2.3.0.0</ex:GPSVersionID>",
        "<rdf:li>Berg &amp; Tal</rdf:li>", "<?xpacket end=\"w\"?>",
        "ex:GPSLatitude=\"33,51.407004S\""}) {
    // The last string in the list is the new latitude. It must use the ex prefix that the file
    // already binds to the exif namespace, and be an attribute although the old value was an
    // element.
    EXPECT_NE(merge.text.find(kept), std::string::npos) << kept;
  }
  EXPECT_EQ(merge.text.find("10,0.0N"), std::string::npos);
  // Merging twice changes nothing more.
  EXPECT_EQ(MergeSidecarText(merge.text, kSouthWest).text, merge.text);
}

TEST(SidecarTextTest, RefusesWhatItDoesNotUnderstand) {
  // The first text is broken XML; the second is well-formed but holds no RDF.
  EXPECT_FALSE(MergeSidecarText("<x:xmpmeta", kSouthWest).ok);
  EXPECT_FALSE(MergeSidecarText("<notes>mine</notes>", kSouthWest).ok);
  // An "exif" prefix bound elsewhere is left alone; another one is chosen.
  const SidecarMerge merge = MergeSidecarText(
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
      "xmlns:exif=\"urn:other\"><rdf:Description exif:GPSLatitude=\"x\"/>"
      "</rdf:RDF>",
      kSouthWest);
  ASSERT_TRUE(merge.ok);
  // This attribute has the right name in the wrong namespace, so it must survive, and the reader
  // must still arrive at the new latitude.
  EXPECT_NE(merge.text.find("exif:GPSLatitude=\"x\""), std::string::npos);
  EXPECT_EQ(ParseXmp(merge.text).latitude_microdegrees, -33856783);
}

TEST(SidecarTargetTest, NeverTakesASidecarAnotherPhotoReads) {
  const std::vector<std::string> names = {"IMG_1.HEIC", "IMG_1.MOV",
                                          "IMG_1.xmp", "IMG_2.JPG"};
  struct Case {
    const char* photo;
    // Name, without its folder, of the sidecar the photo reads now; empty when there is none.
    const char* paired;
    SidecarNaming naming;
    const char* path;
    // True just in the rows where the chosen path is the paired sidecar. The last row expects
    // false although IMG_1.xmp is in names, because nothing is paired with the MOV.
    bool exists;
    bool refused;
  } cases[] = {
      {"d/IMG_2.JPG", "", SidecarNaming::kWithExtension, "d/IMG_2.JPG.xmp",
       false, false},
      {"d/IMG_2.JPG", "", SidecarNaming::kBaseName, "d/IMG_2.xmp", false,
       false},
      {"d/IMG_2.JPG", "IMG_2.xmp", SidecarNaming::kWithExtension, "d/IMG_2.xmp",
       true, false},
      // IMG_1.xmp is read by both the HEIC and the MOV.
      {"d/IMG_1.HEIC", "IMG_1.xmp", SidecarNaming::kWithExtension,
       "d/IMG_1.HEIC.xmp", false, false},
      {"d/IMG_1.HEIC", "IMG_1.xmp", SidecarNaming::kBaseName, "d/IMG_1.xmp",
       true, true},
      {"d/IMG_1.MOV", "", SidecarNaming::kBaseName, "d/IMG_1.xmp", false, true},
  };
  for (const Case& c : cases) {
    const SidecarTarget t = ChooseSidecar(c.photo, c.paired, c.naming, names);
    EXPECT_EQ(t.path, c.path) << c.photo << " " << c.paired;
    EXPECT_EQ(t.exists, c.exists) << c.photo << " " << c.paired;
    EXPECT_EQ(!t.refusal.empty(), c.refused) << c.photo << " " << t.refusal;
  }
}

TEST(GeotagJournalTest, UndoRestoresAndLeavesLaterChangesAlone) {
  TempFolder folder;
  const auto changed = folder.path() / "a.jpg.xmp";
  // The tab in the name must come through the journal intact, or undo would not find this file.
  const auto created = folder.path() / "b\tc.jpg.xmp";
  const auto edited_later = folder.path() / "d.jpg.xmp";
  // The length is given because the text contains a zero byte, where a plain C string would end.
  // The 16 counts the 15 bytes spelled out plus the literal's closing zero.
  const std::string earlier("binary\0\xFF\n\tbytes", 16);
  WriteFile(changed, earlier);
  WriteFile(edited_later, "before");
  std::filesystem::path journal_path;
  {
    // The block ends the journal object's life before UndoJournal runs, so undo has just the file
    // to work from. Its path is copied out for that.
    GeotagJournal journal = GeotagJournal::Create(folder.path(), std::nullopt);
    journal_path = journal.path();
    journal.Record(changed, earlier, "new a");
    WriteFile(changed, "new a");
    // No earlier content means the file did not exist, so undo removes it instead of writing an
    // empty one.
    journal.Record(created, std::nullopt, "new b");
    WriteFile(created, "new b");
    journal.Record(edited_later, std::string("before"), "new d");
    // This differs from the recorded "new d", which is how undo can tell that someone changed the
    // file later.
    WriteFile(edited_later, "new d, then edited by hand");
  }
  EXPECT_EQ(journal_path.parent_path().filename(), kJournalFolder);
  UndoResult result = UndoJournal(journal_path);
  EXPECT_EQ(result.restored, 1u);
  EXPECT_EQ(result.removed, 1u);
  ASSERT_EQ(result.left_alone.size(), 1u);
  EXPECT_EQ(result.left_alone[0].first, edited_later);
  EXPECT_EQ(ReadFile(changed), earlier);
  EXPECT_FALSE(std::filesystem::exists(created));
  EXPECT_EQ(ReadFile(edited_later), "new d, then edited by hand");
  // The journal stays while something was left alone; a second undo after
  // the hand edit is put back finishes the job and removes it.
  EXPECT_FALSE(result.journal_removed);
  WriteFile(edited_later, "new d");
  result = UndoJournal(journal_path);
  EXPECT_EQ(result.restored, 1u);
  // The first undo already restored one of these files and removed the other, so a repeated undo
  // finds nothing to do for them.
  EXPECT_EQ(result.unchanged, 2u);
  EXPECT_TRUE(result.journal_removed);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / kJournalFolder));
}

}  // namespace
}  // namespace rideridu
