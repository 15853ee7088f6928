// The manual as staged beside the program: every link and picture of every
// page resolves, anchors included, and every picture is a picture.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

namespace {

// A file that cannot be opened reads as empty text, which holds no anchor, so an anchor check on
// it fails.
QString ReadText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// Only an id attribute in double quotes counts as an anchor.
bool HasAnchor(const QString& page, const QString& anchor) {
  return page.contains("id=\"" + anchor + "\"");
}

}  // namespace

class ManualTest : public QObject {
  Q_OBJECT

 private slots:
  void everyLinkAndPictureResolves() {
    const QString help = QStringLiteral(RIDERIDU_STAGE_DIR) + "/help";
    QVERIFY2(QFile::exists(help + "/index.html"),
             qPrintable(help + "/index.html is missing"));
    // The first capture is the attribute and the second its value. Only values in double quotes
    // are seen, so the pages must quote their links that way to be checked.
    static const QRegularExpression kReference(
        "\\b(href|src)\\s*=\\s*\"([^\"]*)\"");
    int checked = 0;
    QDirIterator pages(help, {"*.html"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (pages.hasNext()) {
      const QString page_path = pages.next();
      const QString page = ReadText(page_path);
      const QDir page_dir = QFileInfo(page_path).dir();
      for (const auto& match : kReference.globalMatch(page)) {
        const QString kind = match.captured(1);
        const QString target = match.captured(2);
        const QString where = page_path + ": " + target;
        const QUrl url(target);
        QVERIFY2(url.isValid() && !target.isEmpty(), qPrintable(where));
        if (!url.scheme().isEmpty()) {
          // Outside addresses are not fetched; they must be web addresses.
          QVERIFY2(url.scheme() == "https" || url.scheme() == "http",
                   qPrintable(where));
          QVERIFY2(kind == "href", qPrintable(where + " (a picture online)"));
          continue;
        }
        // A target such as #top has an empty path and points into the page itself. Other paths are
        // resolved from the page's own folder, so ../index.html in help/a/b.html means
        // help/index.html.
        const QString file =
            url.path().isEmpty() ? page_path : page_dir.filePath(url.path());
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(where + " is missing"));
        if (url.hasFragment()) {
          QVERIFY2(HasAnchor(ReadText(file), url.fragment()),
                   qPrintable(where + ": no such anchor"));
        }
        if (kind == "src") {
          QVERIFY2(!QImage(file).isNull(),
                   qPrintable(where + " is not a picture"));
        }
        ++checked;
      }
    }
    // Web links skip the counter, so this proves that at least one local target was checked.
    // Without it, a help folder whose pages matched nothing would pass.
    QVERIFY(checked > 0);
  }
};

QTEST_MAIN(ManualTest)
#include "manual_test.moc"
