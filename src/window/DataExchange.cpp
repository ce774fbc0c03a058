#include "window/DataExchange.h"

#include "controller/SettingsExchange.h"
#include "window/LocalText.h"
#include "window/Notices.h"
#include "window/QueueControls.h"

#include <QLineEdit>

namespace murvel {

void DataExchange::Show(const Settings& settings, std::string_view newTask) const {
    C_.ColorR->setText(QString::number(settings.Color_R));
    C_.ColorG->setText(QString::number(settings.Color_G));
    C_.ColorB->setText(QString::number(settings.Color_B));
    C_.Alpha->setText(QString::number(settings.Transparent));
    C_.NewTask->setText(FromSystemBytes(newTask));
}

bool DataExchange::Take(Settings& settings, std::string& newTask, QWidget* parent) const {
    const std::string red = ToSystemBytes(C_.ColorR->text());
    const std::string green = ToSystemBytes(C_.ColorG->text());
    const std::string blue = ToSystemBytes(C_.ColorB->text());
    const std::string alpha = ToSystemBytes(C_.Alpha->text());
    const ExchangeResult result = ExchangeSettings(settings, {red, green, blue, alpha});
    settings = result.Taken;
    if (result.Refusal) {
        return Refuse(*result.Refusal, parent);
    }
    newTask = ToSystemBytes(C_.NewTask->text());
    if (const std::optional<ExchangeRefusal> refusal = ExchangeNewTask(newTask))
        return Refuse(*refusal, parent);
    return true;
}

bool DataExchange::Refuse(const ExchangeRefusal& refusal, QWidget* parent) const {
    QLineEdit* const boxes[] = {C_.ColorR, C_.Alpha, C_.ColorB, C_.ColorG,
                                C_.NewTask}; // by SettingsBox
    QLineEdit* const box = boxes[static_cast<int>(refusal.Box)];
    ShowNotice(parent, QString::fromStdString(refusal.Message), QMessageBox::Warning);
    box->setFocus();
    box->selectAll();
    return false;
}

} // namespace murvel
