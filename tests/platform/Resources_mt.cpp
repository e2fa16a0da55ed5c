// The program's resources are read by whichever thread needs a text (a
// driver's error, a worker's message) while the user-interface thread reads
// templates: each resource is read out of the compiled image when first
// asked for, and the pointer one thread got stays good while others read.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/Resources.h"

namespace ovram::ui {
namespace {

TEST(ResourceImageThreads, ThreadsReadingTheImageAtOnceEachGetTheWholeResource)
{
    std::string text;
    for (int id = 1; id <= 400; ++id)
        text += "STRING " + std::to_string(id) + " \"text " + std::to_string(id) + "\"\n";
    for (int id = 1; id <= 50; ++id)
        text += "DIALOG " + std::to_string(1000 + id) + " 10 10 \"dialog " + std::to_string(id) +
                "\"\n  EDIT 7 \"\" 0 0 1 1\nEND\n";
    ResourceSet parsed;
    std::string error;
    ASSERT_TRUE(parsed.Parse(text, &error)) << error;
    const std::string image = parsed.CompiledImage();
    ResourceSet set;
    ASSERT_TRUE(set.AttachImage(image, &error)) << error;

    constexpr int kThreads = 4;
    std::vector<std::vector<const std::string*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Each thread in its own order, so that they meet on the same
            // resources at different times.
            for (int i = 0; i < 400; ++i) {
                const int id = 1 + (i * (t + 1) * 37) % 400;
                const std::string* s = set.FindString(id);
                seen[static_cast<std::size_t>(t)].push_back(s);
                if (const DialogTemplate* d = set.FindDialog(1000 + 1 + id % 50))
                    (void)d->caption.size();
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < 400; ++i) {
            const int id = 1 + (i * (t + 1) * 37) % 400;
            const std::string* s = seen[static_cast<std::size_t>(t)][static_cast<std::size_t>(i)];
            ASSERT_NE(s, nullptr) << id;
            EXPECT_EQ(*s, "text " + std::to_string(id));
            EXPECT_EQ(s, set.FindString(id)) << "one resource is read once, whichever thread asked first";
        }
}

} // namespace
} // namespace ovram::ui
