#pragma once

#include "PeerProcess.h"
#include "files/FileError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace murvel::test {

/// Long enough never to run out on a loaded machine; what a lock test waits for is an event.
inline constexpr std::chrono::milliseconds PATIENT{30000};

/** A second instance (folder_lock_peer) with folder open, which takes and lets go its lock. */
inline std::unique_ptr<PeerProcess> OpenLockPeer(const std::filesystem::path& folder) {
    auto peer = std::make_unique<PeerProcess>(PeerProcess::BesideThisProgram("folder_lock_peer"));
    EXPECT_TRUE(peer->Started());
    EXPECT_EQ(peer->Ask(folder.u8string()), "open");
    return peer;
}

/** The peer takes the lock, which must be free. */
inline void PeerTakes(PeerProcess& peer) {
    ASSERT_EQ(peer.Ask("take 0"), "waiting");
    ASSERT_EQ(peer.Read(), "held");
}

/** A Lock that failed because another holds the lock, with no system code to it. */
inline void ExpectLockBusy(const FileResult& result) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.Error().Action, FileAction::Lock);
    EXPECT_EQ(result.Error().Fault, FileFault::LockBusy);
    EXPECT_EQ(result.Error().Code, 0);
}

} // namespace murvel::test
