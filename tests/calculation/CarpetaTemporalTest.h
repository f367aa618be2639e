/*
 * Ties a directory under the system temp path to an object's lifetime; Escribe puts files in it
 * and returns their full paths.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

// A fresh folder for one test, removed with everything in it at the end.
class CarpetaTemporalTest {
public:
    CarpetaTemporalTest()
    {
        std::random_device rd;
        ruta_ = std::filesystem::temp_directory_path() / ("velmo-calc-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(ruta_);
    }
    ~CarpetaTemporalTest()
    {
        std::error_code ec;
        // With an error_code a failed removal is ignored instead of throwing out of the
        // destructor, which would end the program.
        std::filesystem::remove_all(ruta_, ec);
    }
    // A copy would hold the same path, and whichever was destroyed first would delete the folder
    // under the other.
    CarpetaTemporalTest(const CarpetaTemporalTest&) = delete;
    CarpetaTemporalTest& operator=(const CarpetaTemporalTest&) = delete;

    const std::filesystem::path& Ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return ruta_ / p; }

    std::filesystem::path Escribe(const std::filesystem::path& relativa, std::string_view bytes) const
    {
        const auto p = ruta_ / relativa;
        // Lets relativa name subfolders that do not exist yet, as ofstream creates no directories.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path ruta_;
};
