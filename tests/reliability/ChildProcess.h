#pragma once

#include <functional>
#include <optional>
#include <string>

#include <vector>

#include <sys/types.h>

namespace murvel {

/// An unprivileged user and group for tests that must not run with root's rights.
constexpr uid_t NOBODY = 65534;

/**
 * Runs body in a forked child, as user (its uid and gid, no other groups) when given, and
 * stops it with SIGALRM after seconds, so that an operation that blocks fails the test instead
 * of hanging it. Returns what body returned ("" for success) or why the child failed.
 */
std::string RunInChild(const std::function<std::string()>& body, unsigned seconds = 20,
                       std::optional<uid_t> user = std::nullopt);

/**
 * Runs each body in a forked child of its own, all released at the same moment once every one
 * has started, each stopped with SIGALRM after seconds. Returns what each returned, or why it
 * failed, in the order of bodies.
 */
std::vector<std::string> RunTogether(const std::vector<std::function<std::string()>>& bodies,
                                     unsigned seconds);

/** What a child found wrong, one line each; empty when all held. */
class Findings final {
public:
    /** Notes what when ok is false; returns ok. */
    bool Expect(bool ok, const std::string& what) {
        if (!ok) {
            Text_ += what + "\n";
        }
        return ok;
    }
    const std::string& Text() const { return Text_; }

private:
    std::string Text_;
};

/** Whether the tests run as root, who can drop to NOBODY and mount file systems. */
bool IsRoot();

} // namespace murvel
