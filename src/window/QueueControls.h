#pragma once

#include "controller/WindowModes.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace murvel {

class ArrowLabel;

/** The queue window's controls as built from its template, each by its own type. */
struct QueueControls {
    QLabel* NowText = nullptr;
    QLabel* NowLabel = nullptr;
    QLabel* Count = nullptr;
    QComboBox* NextList = nullptr;
    QLineEdit* NewTask = nullptr;
    QLineEdit* ColorR = nullptr;
    QLineEdit* ColorG = nullptr;
    QLineEdit* ColorB = nullptr;
    QLineEdit* Alpha = nullptr;
    QPushButton* Add = nullptr;
    QPushButton* Del = nullptr;
    QPushButton* Skip = nullptr;
    QPushButton* Apply = nullptr;
    QGroupBox* EntryGroup = nullptr;
    std::array<ArrowLabel*, 4> Arrows{}; ///< by Arrow

    /** Builds every control of the template on parent, in template (and tab) order. */
    static QueueControls Build(QWidget& parent);

    /** The control with a template id, or null. */
    QWidget* ById(int id) const;
    ArrowLabel* ArrowOf(Arrow arrow) const { return Arrows[static_cast<std::size_t>(arrow)]; }

private:
    std::array<QWidget*, 19> ById_{}; // by id - IDC_ADD
};

} // namespace murvel
