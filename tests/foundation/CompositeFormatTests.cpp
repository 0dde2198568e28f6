#include "platform/base/Errors.h"
#include "src/foundation/CompositeFormat.h"

#include <fmt/args.h>
#include <gtest/gtest.h>
#include <string>

using foundation::FormatComposite;

namespace {

struct FormatCase {
    const char* format;
    const char* expected;
};

std::string FormatThree(const char* format) {
    return FormatComposite(format, fmt::make_format_args(5, "ab", 255));
}

} // namespace

TEST(CompositeFormatTests, FormatsItemsLikeThePlatform) {
    const FormatCase cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"{0}", "5"},
        {"{2}-{1}-{0}-{1}", "255-ab-5-ab"},
        {"[{1,4}]", "[  ab]"},
        {"[{1,-4}]", "[ab  ]"},
        {"[{0 , 3 }]", "[  5]"},
        {"{2:x}", "ff"},
        {"[{2,5:X}]", "[   FF]"},
        {"{{{0}}}", "{5}"},
        {"a}}b{{c", "a}b{c"},
        {"{0:}", "5"},
        {"{1,0}", "ab"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(FormatThree(c.format), c.expected) << c.format;
    }
}

TEST(CompositeFormatTests, TextThatDoesNotFitItsArgumentsIsAFormatError) {
    const char* cases[] = {
        "{3}",     // placeholder without an argument
        "{}",      // no index
        "{",       // unclosed
        "}",       // lone closing brace
        "{0",      // unclosed item
        "{a}",     // not an index
        "{ 0}",    // space before the index
        "{-1}",    // negative index
        "{0,}",    // alignment without a number
        "{0,x}",   // alignment not a number
        "{0;}",    // junk after the index
        "{0:{1}}", // brace inside a spec
        "{1:d}",   // spec that does not suit a text
        "x {0} }", // stray brace after a good item
    };
    for (const char* format : cases) {
        EXPECT_THROW(FormatThree(format), engine::FormatException) << format;
    }
}

TEST(CompositeFormatTests, DynamicArgumentListsCountTheirArguments) {
    fmt::dynamic_format_arg_store<fmt::format_context> args;
    args.push_back(std::string("x"));
    args.push_back(2.5);
    EXPECT_EQ(FormatComposite("{1}/{0}", args), "2.5/x");
    EXPECT_THROW(FormatComposite("{2}", args), engine::FormatException);
    fmt::dynamic_format_arg_store<fmt::format_context> none;
    EXPECT_EQ(FormatComposite("no items", none), "no items");
    EXPECT_THROW(FormatComposite("{0}", none), engine::FormatException);
}
