#include "window/QueueControls.h"

#include "controller/ControlNames.h"
#include "controller/QueueTemplate.h"
#include "text/UiTexts.h"
#include "window/ArrowLabel.h"
#include "window/CaptionFrame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <optional>

namespace murvel {

namespace {

int UnitsToX(int units) {
    return WINDOW_EDGE + static_cast<int>(std::lround(units * PIXELS_PER_UNIT_X));
}
int UnitsToY(int units) {
    return WINDOW_EDGE + static_cast<int>(std::lround(units * PIXELS_PER_UNIT_Y));
}
int UnitsToWidth(int units) {
    return static_cast<int>(std::lround(units * PIXELS_PER_UNIT_X));
}
int UnitsToHeight(int units) {
    return static_cast<int>(std::lround(units * PIXELS_PER_UNIT_Y));
}

// The template was laid out for a narrower face than the gothic fonts found here: a label
// whose text would be cut is set a little narrower instead.
void FitText(QLabel& label) {
    const int needed = label.fontMetrics().horizontalAdvance(label.text());
    const int room = label.contentsRect().width();
    if (needed <= room || needed == 0)
        return;
    QFont narrower = label.font();
    narrower.setStretch(std::max(70, room * 100 / needed));
    label.setFont(narrower);
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Names every control, and shows its Alt letter: underlined in a button's caption, else in
// its tooltip. The keys themselves stay with the window's shortcuts.
void NameAndMark(QWidget& widget, int id) {
    if (const UiText* name = NameOfControl(id))
        widget.setAccessibleName(FromUtf8(*name));
    const std::optional<QueueKey> key = KeyOfControl(id);
    if (!key)
        return;
    const QChar letter = QLatin1Char(LetterOf(*key));
    if (auto* button = qobject_cast<QPushButton*>(&widget)) {
        QString caption = button->text();
        const qsizetype at = caption.indexOf(letter, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            button->setText(caption.insert(at, QLatin1Char('&')));
            button->setShortcut(QKeySequence()); // the window's shortcut presses it
            return;
        }
    }
    const QString hint = FromUtf8(KeyHintOf(id, widget.accessibleName().toUtf8().toStdString()));
    widget.setToolTip(hint);
    widget.setAccessibleDescription(hint);
}

QWidget* Make(const ControlTemplate& row, QWidget& parent) {
    const QString text = QString::fromUtf8(LocalCaption(row.Text).data());
    switch (row.Kind) {
    case ControlKind::Label:
    case ControlKind::BorderLabel: {
        auto* label = new QLabel(text, &parent);
        // The current task's text is the user's: never read as markup.
        label->setTextFormat(Qt::PlainText);
        if (row.Kind == ControlKind::BorderLabel) {
            label->setFrameShape(QFrame::Box);
            label->setLineWidth(1);
        }
        // Plain texts belong to the window surface: presses go through to the window.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        return label;
    }
    case ControlKind::GroupBox: {
        auto* group = new CaptionFrame(text, &parent);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        return group;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, &parent);
        button->setAutoDefault(false);
        return button;
    }
    case ControlKind::Edit:
        return new QLineEdit(&parent);
    case ControlKind::DropList: {
        auto* list = new QComboBox(&parent);
        list->setEditable(false);
        list->setMaxVisibleItems(std::max(1, UnitsToHeight(row.Height) / 16));
        return list;
    }
    case ControlKind::Arrow:
        return new ArrowLabel(text, &parent);
    }
    return nullptr;
}

} // namespace

QueueControls QueueControls::Build(QWidget& parent) {
    QueueControls c;
    QLabel* nextCaption = nullptr;
    for (const ControlTemplate& row : QUEUE_TEMPLATE) {
        QWidget* widget = Make(row, parent);
        const int height = row.Kind == ControlKind::DropList ? DROP_LIST_CLOSED_HEIGHT : row.Height;
        widget->setGeometry(UnitsToX(row.X), UnitsToY(row.Y), UnitsToWidth(row.Width),
                            UnitsToHeight(height));
        if (row.Kind == ControlKind::Label)
            FitText(*static_cast<QLabel*>(widget));
        if (row.Kind == ControlKind::Label && std::string_view(row.Text) == "Next:")
            nextCaption = static_cast<QLabel*>(widget);
        if (row.Kind == ControlKind::GroupBox)
            c.EntryGroup = static_cast<QGroupBox*>(widget);
        if (row.Id != IDC_STATIC) {
            widget->setObjectName(QString::fromLatin1(row.Name));
            c.ById_[static_cast<std::size_t>(row.Id - IDC_ADD)] = widget;
            NameAndMark(*widget, row.Id);
        }
    }
    parent.setWindowTitle(FromUtf8(NAME_WINDOW));
    parent.setAccessibleName(FromUtf8(NAME_WINDOW));
    // The frame lies under the controls it surrounds.
    if (c.EntryGroup)
        c.EntryGroup->lower();

    c.NowText = static_cast<QLabel*>(c.ById(IDC_NOW_TEXT));
    c.NowLabel = static_cast<QLabel*>(c.ById(IDC_NOW_LABEL));
    c.Count = static_cast<QLabel*>(c.ById(IDC_COUNT));
    c.NextList = static_cast<QComboBox*>(c.ById(IDC_NEXT_LIST));
    // A list is read by its label and its current item, not by a name of its own.
    if (nextCaption != nullptr)
        nextCaption->setBuddy(c.NextList);
    c.NewTask = static_cast<QLineEdit*>(c.ById(IDC_NEW_TASK));
    c.ColorR = static_cast<QLineEdit*>(c.ById(IDC_COLOR_R));
    c.ColorG = static_cast<QLineEdit*>(c.ById(IDC_COLOR_G));
    c.ColorB = static_cast<QLineEdit*>(c.ById(IDC_COLOR_B));
    c.Alpha = static_cast<QLineEdit*>(c.ById(IDC_ALPHA));
    c.Add = static_cast<QPushButton*>(c.ById(IDC_ADD));
    c.Del = static_cast<QPushButton*>(c.ById(IDC_DEL));
    c.Skip = static_cast<QPushButton*>(c.ById(IDC_SKIP));
    c.Apply = static_cast<QPushButton*>(c.ById(IDC_APPLY));
    c.Arrows = {static_cast<ArrowLabel*>(c.ById(IDC_OPEN_ENTRY)),
                static_cast<ArrowLabel*>(c.ById(IDC_CLOSE_ENTRY)),
                static_cast<ArrowLabel*>(c.ById(IDC_OPEN_SETTINGS)),
                static_cast<ArrowLabel*>(c.ById(IDC_CLOSE_SETTINGS))};
    return c;
}

QWidget* QueueControls::ById(int id) const {
    const int index = id - IDC_ADD;
    if (index < 0 || index >= static_cast<int>(ById_.size()))
        return nullptr;
    return ById_[static_cast<std::size_t>(index)];
}

} // namespace murvel
