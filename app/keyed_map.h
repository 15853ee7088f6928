// A map kind that needs the user's key (Google, Bing), as the window holds
// it: its output kind, its style group, its key panel, its key file and the
// style chosen. One is made per kind from the kind's description.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

class QGroupBox;
class QPushButton;
class QWidget;

namespace rideridu {

struct OutputKind;
class KeyPanel;
class RadioGroup;

class KeyedMap : public QObject {
  Q_OBJECT

 public:
  // Fills `style_box` with one radio button per style ("googleStyle0", ...)
  // and builds the key panel over `panel_anchor`. `on_style_chosen` runs
  // after every change of the chosen style. An empty `key_file` (no folder of
  // the user's own) keeps no key: none is read, and saving one fails.
  KeyedMap(const OutputKind& kind, QGroupBox* style_box, QWidget* panel_host,
           QWidget* panel_anchor, std::filesystem::path key_file,
           std::function<void()> on_style_chosen, QObject* parent = nullptr);

  const OutputKind& kind() const { return kind_; }
  // "google" or "bing": the prefix of the kind's widget names.
  QString Prefix() const;
  RadioGroup& styles() { return *styles_; }
  KeyPanel& panel() { return *panel_; }
  const std::filesystem::path& key_file() const { return key_file_; }

  // The style a page is written in: the checked item, 0 until one is chosen,
  // or whatever the settings file held when no item could show it.
  int style() const { return style_; }
  void set_style(int style) { style_ = style; }
  // Reads the key file; false when it is missing or holds no key, which
  // leaves the key as it was. Throws FileError naming the key file.
  bool ReadKey();
  const std::string& key() const { return key_; }
  // Saves the panel's text; false when it was empty. Throws FileError.
  bool SaveKeyFromPanel();

 private:
  const OutputKind& kind_;
  RadioGroup* styles_;
  KeyPanel* panel_;
  std::filesystem::path key_file_;
  int style_ = 0;
  std::string key_;
};

}  // namespace rideridu
