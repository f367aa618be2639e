#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

// A fresh folder for one test, removed with everything in it at the end.
class CarpetaTemporalTest {
public:
    CarpetaTemporalTest();
    ~CarpetaTemporalTest();
    CarpetaTemporalTest(const CarpetaTemporalTest&) = delete;
    CarpetaTemporalTest& operator=(const CarpetaTemporalTest&) = delete;

    const std::filesystem::path& Ruta() const { return ruta_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return ruta_ / p; }

    // Writes `bytes` as they are (creating the folders on the way) and returns the path.
    std::filesystem::path Escribe(const std::filesystem::path& relativa, std::string_view bytes) const;
    std::string Lee(const std::filesystem::path& relativa) const;

private:
    std::filesystem::path ruta_;
};

// Every entry of a folder by name with its bytes (a subfolder reads as empty).
std::map<std::string, std::string> ContenidoCarpeta(const std::filesystem::path& dir);

// Sets an environment variable (or unsets it with nullptr) for the lifetime of the object.
class VariableEntorno {
public:
    VariableEntorno(const char* nombre, const char* valor);
    ~VariableEntorno();
    VariableEntorno(const VariableEntorno&) = delete;
    VariableEntorno& operator=(const VariableEntorno&) = delete;

private:
    std::string nombre_;
    std::string anterior_;
    bool habia_ = false;
};
