/*
 * Checks how a Python version becomes an interpreter tag, and how an architecture and libc pick a
 * manylinux or musllinux image name.
 */
#include "brolt/wheel.hpp"

#include <gtest/gtest.h>

namespace brolt::wheel {
namespace {

TEST(GetPythonInterpreter, DropsEveryDotInBothHalves) {
    EXPECT_EQ(get_python_interpreter("3.11"), "cp311-cp311");
    EXPECT_EQ(get_python_interpreter("3.13"), "cp313-cp313");
    // Every dot is removed, so "3.12.4" yields cp3124 and an empty version still gives cp-cp.
    EXPECT_EQ(get_python_interpreter("3.12.4"), "cp3124-cp3124");
    EXPECT_EQ(get_python_interpreter(""), "cp-cp");
}

TEST(GetManylinuxImage, FirstMatchingRuleChoosesThePrefix) {
    struct Case {
        const char* arch;
        const char* libc;
        const char* image;
    };
    // musl always gives musllinux_1_2, while glibc gives 2_35 for armv7l, 2_39 for riscv64 and
    // 2_34 otherwise. Matching is case-sensitive, so "MUSL" and "RISCV64" fall through to the 2_34
    // default, as does an unknown libc.
    const Case cases[] = {
        {"armv7l", "musl", "musllinux_1_2_armv7l"},
        {"x86_64", "musl", "musllinux_1_2_x86_64"},
        {"riscv64", "musl", "musllinux_1_2_riscv64"},
        {"armv7l", "glibc", "manylinux_2_35_armv7l"},
        {"riscv64", "glibc", "manylinux_2_39_riscv64"},
        {"aarch64", "glibc", "manylinux_2_34_aarch64"},
        {"x86_64", "glibc", "manylinux_2_34_x86_64"},
        {"x86_64", "MUSL", "manylinux_2_34_x86_64"},
        {"RISCV64", "glibc", "manylinux_2_34_RISCV64"},
        {"ppc64le", "other", "manylinux_2_34_ppc64le"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get_manylinux_image(c.arch, c.libc), c.image) << c.arch << " " << c.libc;
    }
}

}  // namespace
}  // namespace brolt::wheel
