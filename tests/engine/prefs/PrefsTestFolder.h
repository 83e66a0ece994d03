#pragma once
// A fresh temporary folder per test, removed afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace isles {

class PrefsTestFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/isles-prefs-XXXXXX";
        dir_ = mkdtemp(pattern);
        path_ = dir_ + "/prefs.sqlite";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string dir_;
    std::string path_;
};

}  // namespace isles
