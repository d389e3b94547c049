// The main of the GoogleTest programs: a scripted window's broken script fails the running test.
#include <gtest/gtest.h>

#include "support/ScriptedUserInterface.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    tce::test::DefinirRelatorDeFalhas([](const std::string& falha) { ADD_FAILURE() << falha; });
    return RUN_ALL_TESTS();
}
