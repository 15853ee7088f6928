// The keyed map kinds of the window.
#include "app/keyed_map.h"

#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QRadioButton>

#include "app/file_errors.h"
#include "app/key_panel.h"
#include "app/qt_paths.h"
#include "app/qt_text.h"
#include "app/radio_group.h"
#include "base/file_error.h"
#include "output/map_keys.h"
#include "output/output_kinds.h"

namespace rideridu {

// Keeps a reference to the kind, not a copy, so the kind must outlive this object. The style box
// must already have a layout, as each button is added to it.
KeyedMap::KeyedMap(const OutputKind& kind, QGroupBox* style_box,
                   QWidget* panel_host, QWidget* panel_anchor,
                   std::filesystem::path key_file,
                   std::function<void()> on_style_chosen, QObject* parent)
    : QObject(parent), kind_(kind), key_file_(std::move(key_file)) {
  QList<QRadioButton*> buttons;
  for (int i = 0; i < kind.style_count(); ++i) {
    auto* button = new QRadioButton(FromUtf8(kind.style_names[i]), style_box);
    button->setObjectName(Prefix() + QString("Style%1").arg(i));
    style_box->layout()->addWidget(button);
    buttons << button;
  }
  styles_ = new RadioGroup(
      buttons,
      [this, on_style_chosen = std::move(on_style_chosen)] {
        // The member is read when a choice is made, not while the group is being built. The new
        // style is stored first, so the callback already sees it through style().
        style_ = styles_->ItemIndex();
        if (on_style_chosen) on_style_chosen();
      },
      this);
  panel_ = new KeyPanel(panel_host, panel_anchor, Prefix(), FromUtf8(kind.name),
                        this);
}

QString KeyedMap::Prefix() const { return FromUtf8(kind_.command); }

bool KeyedMap::ReadKey() {
  if (key_file_.empty()) return false;  // no folder of the user's own
  bool found = false;
  NameFileInErrors(FromPath(key_file_), [&] {
    // The qualified name is needed: inside the class, ReadKey means the member, which takes no
    // argument.
    if (auto stored = rideridu::ReadKey(key_file_)) {
      key_ = *stored;
      found = true;
    }
  });
  return found;
}

bool KeyedMap::SaveKeyFromPanel() {
  if (key_file_.empty()) {
    throw FileError(
        "No key can be stored: there is no configuration folder of your own "
        "(see the note shown at start)");
  }
  bool saved = false;
  NameFileInErrors(FromPath(key_file_), [&] {
    // Only the file changes here. key() goes on returning the earlier key until ReadKey is called
    // again.
    saved = SaveKey(key_file_, panel_->Text().toStdString());
  });
  return saved;
}

}  // namespace rideridu
