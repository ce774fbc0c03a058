#pragma once

#include "controller/SettingsExchange.h"
#include "settings/Settings.h"

#include <QString>

#include <string>
#include <string_view>

class QWidget;

namespace murvel {

struct QueueControls;

/** The exchange between the panels' boxes and the members they stand for. */
class DataExchange final {
public:
    explicit DataExchange(const QueueControls& controls) : C_(controls) {}

    /** Puts the members into the boxes. */
    void Show(const Settings& settings, std::string_view newTask) const;
    /**
     * Takes the boxes into the members, box by box. At the first refused box it stops with
     * what was taken so far stored, tells the user why over parent and puts the focus on that
     * box; false then.
     */
    bool Take(Settings& settings, std::string& newTask, QWidget* parent) const;

private:
    bool Refuse(const ExchangeRefusal& refusal, QWidget* parent) const;

    const QueueControls& C_;
};

} // namespace murvel
