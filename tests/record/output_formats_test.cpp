// Which format an output's name asks for: the one its last extension names,
// in any case, whatever dots come before it in the name or in its folders.
#include "record/output_formats.h"

#include <gtest/gtest.h>

namespace {

struct NamedOutput {
    const char *path;
    const char *format; // the extension expected, nullptr for none
};

void PrintTo(const NamedOutput &output, std::ostream *out) {
    *out << output.path;
}

std::vector<NamedOutput> namedOutputs() {
    std::vector<NamedOutput> outputs = {
        {"run.gif", ".gif"},
        {"run.v2.gif", ".gif"},
        {"RUN.V2.GIF", ".gif"},
        {"take.2.of.3.gif", ".gif"},
        {"runs.d/run.v2.gif", ".gif"},
        {"/tmp/a.b/run.gif", ".gif"},
        // An earlier extension that names a format is not the name's.
        {"run.gif.png", nullptr},
        {"run.gif.", nullptr},
        {"run.gif.d/run", nullptr},
    };
#if ORVANTHE_RECORD_WEBP
    outputs.push_back({"run.gif.webp", ".webp"});
    outputs.push_back({"run.webp.gif", ".gif"});
#endif
#if ORVANTHE_RECORD_VIDEO
    outputs.push_back({"run.gif.mp4", ".mp4"});
    outputs.push_back({"run.mp4.mkv", ".mkv"});
    outputs.push_back({"run.v1.WebM", ".webm"});
#endif
    return outputs;
}

class OutputFormatTest : public testing::TestWithParam<NamedOutput> {};

TEST_P(OutputFormatTest, ComesFromTheLastExtension) {
    const NamedOutput &output = GetParam();
    const OutputFormat *format = formatForPath(output.path);
    if (output.format == nullptr) {
        EXPECT_EQ(format, nullptr) << format->extension;
    } else {
        ASSERT_NE(format, nullptr);
        EXPECT_STREQ(format->extension, output.format);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, OutputFormatTest, testing::ValuesIn(namedOutputs()),
                         [](const auto &named) {
                             std::string name;
                             for (const char c : std::string(named.param.path)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

} // namespace
