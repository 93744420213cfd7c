#pragma once
// The real models of the assimp-testmodels package; tests that need them skip when it is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

inline const std::string MODEL_CORPUS = "/usr/share/assimp/models";

inline std::string CorpusFile(const std::string& relative) {
    return MODEL_CORPUS + "/" + relative;
}

#define SKIP_WITHOUT_CORPUS()                                                                                \
    if (!std::filesystem::exists(MODEL_CORPUS + "/Collada/duck.dae"))                                        \
    GTEST_SKIP() << "assimp-testmodels is not installed (scripts/install-deps.sh installs it)"
