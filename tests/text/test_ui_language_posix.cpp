// The language the environment asks for: MURVEL_LANG, then the first locale variable set.
#include "text/UiText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace murvel {
namespace {

struct EnvironmentCase {
    const char* Name;
    const char* MurvelLang; // null: unset
    const char* LcAll;
    const char* LcMessages;
    const char* Lang;
    Language Expected;
};

class SystemLanguageTest : public testing::TestWithParam<EnvironmentCase> {
protected:
    void TearDown() override {
        for (const char* name : {"MURVEL_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const auto kept = Kept_.find(name);
            if (kept->second.has_value())
                setenv(name, kept->second->c_str(), 1);
            else
                unsetenv(name);
        }
    }
    void Set(const char* name, const char* value) {
        if (Kept_.count(name) == 0) {
            const char* was = std::getenv(name);
            Kept_[name] = was ? std::optional<std::string>(was) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::map<std::string, std::optional<std::string>> Kept_;
};

TEST_P(SystemLanguageTest, FollowsTheVariables) {
    const EnvironmentCase& c = GetParam();
    Set("MURVEL_LANG", c.MurvelLang);
    Set("LC_ALL", c.LcAll);
    Set("LC_MESSAGES", c.LcMessages);
    Set("LANG", c.Lang);
    EXPECT_EQ(SystemLanguage(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemLanguageTest,
    testing::Values(
        EnvironmentCase{"NothingSet", nullptr, nullptr, nullptr, nullptr, Language::Japanese},
        EnvironmentCase{"LangEnglish", nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        EnvironmentCase{"LcAllWins", nullptr, "C.UTF-8", "en_GB.UTF-8", "en_US.UTF-8",
                        Language::Japanese},
        EnvironmentCase{"MessagesBeforeLang", nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8",
                        Language::English},
        // An empty variable counts as unset, as the C library takes it.
        EnvironmentCase{"EmptyLcAll", nullptr, "", nullptr, "de_DE.UTF-8", Language::English},
        EnvironmentCase{"MurvelLangWins", "ja", "en_US.UTF-8", nullptr, nullptr,
                        Language::Japanese}),
    [](const testing::TestParamInfo<EnvironmentCase>& info) {
        return std::string(info.param.Name);
    });

} // namespace
} // namespace murvel
