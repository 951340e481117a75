/*
 * Gives a test a private folder on disk, made before its body runs and deleted after it. SetUp
 * sets the two paths the tests build on, so a derived fixture must run it before using them.
 */
#pragma once
// A fresh data folder per test, and the few file chores the preference tests share.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class PrefsFolder : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "prefs-XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern holds the real folder name only after
        // this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = (dir / "prefs.json").string();
    }
    void TearDown() override {
        std::error_code ec;
        // Gives back rights a test may have taken, since a folder its owner cannot write cannot be
        // emptied.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
    }
    void WriteFile(const std::string& text) const { WriteFile(file, text); }
    // A file that cannot be opened reads as "", just like an empty one.
    static std::string ReadFile(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::vector<std::filesystem::path> AsideCopies() const {
        std::vector<std::filesystem::path> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path());
        return out;
    }
    std::vector<std::string> FileNames() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        // directory_iterator promises no order, and callers compare with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::filesystem::path dir;
    std::string file;
};
