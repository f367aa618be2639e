#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace common {

// A save makes the new copy of a project folder NAME beside it, in the hidden
// folder ".NAME.nueva" followed by six characters, and where the file system
// cannot swap two folders in one step it moves the previous save aside as
// ".NAME.vieja…". The new copy holds the file kMarcaCopiaIncompleta until
// every file is in it. A save that never ended leaves these copies behind.
inline constexpr const char* kSufijoCopiaNueva = ".nueva";
inline constexpr const char* kSufijoCopiaVieja = ".vieja";
inline constexpr const char* kMarcaCopiaIncompleta = ".incompleta";

// The mkdtemp template of a copy of the folder `dir` with that suffix.
std::filesystem::path PlantillaCopiaProyecto(const std::filesystem::path& dir, const char* sufijo);

enum class CopiasSobrantes {
    Ninguna,   // nothing beside the folder
    Quitadas,  // the folder holds its project: the copies are gone
    Repuesta,  // the folder had no project: the newest complete copy took its place
    Retenidas, // no project in the folder and no complete copy to put there: all kept
};

// The copies left beside the project folder `dir`. With `dir` holding its
// project file they are removed, their sub-folders that `dir` lacks moved into
// it first; otherwise the newest complete copy becomes `dir` and the others go.
CopiasSobrantes RecogeCopiasSobrantes(const std::filesystem::path& dir);

// RecogeCopiasSobrantes of every folder of `dirProyectos` with copies beside
// it; the names of the folders a copy was put back as, sorted.
std::vector<std::string> RecogeCopiasSobrantesDir(const std::filesystem::path& dirProyectos);

} // namespace common
