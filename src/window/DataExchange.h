#pragma once

#include "settings/Settings.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

class QLineEdit;

namespace murvel {

struct QueueControls;

/** A box the exchange refused, and what to tell the user. */
struct BoxRefusal {
    QLineEdit* Box = nullptr;
    QString Message;
};

/** The exchange between the panels' boxes and the members they stand for. */
class DataExchange final {
public:
    explicit DataExchange(const QueueControls& controls) : C_(controls) {}

    /** Puts the members into the boxes. */
    void Show(const Settings& settings, std::string_view newTask) const;
    /**
     * Takes the boxes into the members, box by box; at the first refused box it stops with
     * what was taken so far stored.
     */
    std::optional<BoxRefusal> Take(Settings& settings, std::string& newTask) const;

private:
    const QueueControls& C_;
};

} // namespace murvel
