// The sample skins of data/EntConf/EntSkin.dat: every statement loads, every
// model has its skins with a rectangle per child position, and the front panel
// of each sample NE draws with the alarm LEDs in the colour of the severity.
// Each panel is saved as a PNG under <build>/skin-panels/ to be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/EntityModel.h"
#include "core/ModelCatalog.h"
#include "core/SkinFile.h"
#include "core/SkinLayout.h"
#include "core/SkinRender.h"
#include "platform/DeviceContext.h"
#include "tests/core/SamplePanel.h"
#include "tests/support/TestSupport.h"

using namespace ovram;
using namespace ovram::test;

namespace {

const char* const kSeverityNames[] = {"NORMAL", "CR", "MJ", "MN", "WN", "IF"};

std::string DataPath(const char* name)
{
    return test::SourcePath(std::string("data/EntConf/") + name);
}

class SampleSkins : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.LoadEntityModels(DataPath("EntInfo.dat"), DataPath("EntAlm.dat"), DataPath("EntSkin.dat"));
        ASSERT_TRUE(skinFile.Open(DataPath("EntSkin.dat")));
        ASSERT_TRUE(modelFile.Open(DataPath("EntInfo.dat")));
    }

    std::vector<const CEntityModel*> Models() const
    {
        std::vector<const CEntityModel*> out;
        for (size_t i = 0; i < catalog.ModelCount(); ++i)
            out.push_back(catalog.ModelAt(i));
        return out;
    }

    CModelCatalog catalog;
    CSkinFile skinFile;
    CSkinFile modelFile;
};

// Components whose statement differs between two skins (the parts that follow
// the severity).
std::vector<uint8_t> Differing(const CEntitySkin& a, const CEntitySkin& b)
{
    std::vector<uint8_t> out;
    for (uint8_t i = 0; i < std::min(a.GetShapeCount(), b.GetShapeCount()); ++i) {
        const CSkinShape* x = a.GetShape(i);
        const CSkinShape* y = b.GetShape(i);
        if (x->type != y->type || x->color1 != y->color1 || x->color2 != y->color2 || x->points != y->points)
            out.push_back(i);
    }
    return out;
}


TEST_F(SampleSkins, EveryStatementParsesAndEveryModelHasItsSkins)
{
    ASSERT_GT(catalog.ModelCount(), 0);
    // Every component statement of every section parses (a failure would leave
    // an empty component without a word).
    const std::set<std::string> modelNames = [&] {
        std::set<std::string> s;
        for (const CEntityModel* m : Models())
            s.insert(m->name);
        return s;
    }();
    const std::string text = test::ReadFile(DataPath("EntSkin.dat"));
    std::string section;
    size_t pos = 0;
    int statements = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        if (eol == std::string::npos)
            eol = text.size();
        const std::string line = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            section = line.substr(1, line.find(']') - 1);
            if (section != "SYSTEM" && section != "IMAGELIST" && section != "FONTLIST") {
                // Every skin section belongs to a model of the model file.
                const std::string model = section.substr(0, section.find('.'));
                EXPECT_TRUE(modelNames.count(model)) << "section " << section << " names no model";
            }
            continue;
        }
        const std::string key = line.substr(0, line.find('='));
        const std::string value = line.substr(line.find('=') + 1);
        if (key.rfind("COMPONENT", 0) == 0 && key != "COMPONENTCNT") {
            CSkinShape s;
            EXPECT_EQ(ParseSkinShape(value.c_str(), &s), 0) << section << " " << key << "=" << value;
            // Text statements name a font of the list.
            if (IsTextShapeType(s.type)) {
                EXPECT_TRUE(s.ref >= 0 && s.ref < static_cast<int>(catalog.skinResources.fonts.size()))
                    << section << " " << key;
            }
            ++statements;
        }
        if (key == "TEMPLATE") {
            EXPECT_TRUE(skinFile.HasKeys(value)) << section << " uses the missing template " << value;
        }
    }
    EXPECT_GT(statements, 100);

    for (const CEntityModel* m : Models()) {
        const CModelSkins skins = SkinsOf(*m);
        const CEntitySkin* base = skins.GetSkin(0, 0);
        ASSERT_NE(base, nullptr) << m->name << " has no skin";
        EXPECT_GT(base->width, 0) << m->name;
        EXPECT_GT(base->height, 0) << m->name;
        // A rectangle for every child position the model has.
        EXPECT_EQ(base->GetRectCount(), m->ChildCount()) << m->name;
        // Child rectangles lie inside the skin and are not empty.
        for (uint8_t i = 0; i < base->GetRectCount(); ++i) {
            const SkinRect* r = base->GetRect(i);
            EXPECT_TRUE(r->left >= 0 && r->top >= 0 && r->right < base->width && r->bottom < base->height &&
                        r->left < r->right && r->top < r->bottom)
                << m->name << " child " << int(i) << ": " << r->left << "," << r->top << "," << r->right << ","
                << r->bottom;
        }
        for (int sev = 0; sev <= 5; ++sev)
            for (int kind = 1; kind <= 3; ++kind)
                EXPECT_NE(skins.GetSkin(sev, kind), nullptr) << m->name << " " << sev << "/" << kind;
    }
    EXPECT_EQ(catalog.skinResources.selectedMark.type, kShapeRL);
}

TEST_F(SampleSkins, FrontPanelsShowTheSeverityOnTheAlarmLeds)
{
    const std::filesystem::path outDir = std::filesystem::path(OVRAM_BINARY_DIR) / "skin-panels";
    std::filesystem::create_directories(outDir);
    struct Sample {
        const char* name;
        std::function<Plan(int)> plan;
        Path alarmedCard;
        int width, height;
    } samples[] = {
        {"DSL-4000", Dsl4000, {0, 1}, 1400, 960},
        {"DSL-2000", Dsl2000, {0, 1}, 520, 960},
    };
    for (const Sample& sample : samples) {
        for (int sev = 0; sev <= 5; ++sev) {
            const Plan plan = sample.plan(sev);
            ui::MemoryDC dc(sample.width, sample.height, 0xFFFFFF);
            PanelPainter painter(catalog, plan, dc);
            painter.Draw(plan.neType, {}, SkinArea{4, 4, sample.width - 5, sample.height - 5}, 5, nullptr);
            // The selected mark around a card, as the rack view frames the entity under the mouse.
            const CSkinShape& markShape = catalog.skinResources.selectedMark;
            ASSERT_EQ(markShape.type, kShapeRL);
            const SkinArea focus = painter.drawn.at({0, 2}).area;
            CSkinShape mark = markShape;
            mark.flag2 = 0;
            mark.points = {focus.left - mark.size, focus.top - mark.size, focus.right + mark.size,
                           focus.bottom + mark.size};
            DrawSkinShape(&mark, &dc);
            EXPECT_EQ(dc.Bitmap().Pixel(focus.left - mark.size, (focus.top + focus.bottom) / 2),
                      static_cast<uint32_t>(mark.color2));   // the outermost ring
            const std::string file = (outDir / (std::string(sample.name) + "-" + kSeverityNames[sev] + ".png")).string();
            EXPECT_TRUE(dc.Bitmap().SavePng(file)) << file;

            // Every level was drawn: the NE, its shelf, cards and ports.
            ASSERT_TRUE(painter.drawn.count({})) << sample.name;
            ASSERT_TRUE(painter.drawn.count({0})) << sample.name;
            ASSERT_TRUE(painter.drawn.count({0, 0, 0})) << sample.name;

            // The alarmed card's LEDs that follow the severity are lit in the
            // severity skin's colour (and off in the normal picture).
            const Drawn& card = painter.drawn.at(sample.alarmedCard);
            const CEntityModel* model = catalog.FindEntityModel(card.type);
            ASSERT_NE(model, nullptr);
            const CModelSkins skins = SkinsOf(*model);
            const CEntitySkin* base = skins.GetSkin(0, 0);
            const CEntitySkin* alarmed = skins.GetSkin(1, 1);
            int lamps = 0;
            for (uint8_t n : Differing(*base, *alarmed)) {
                const CSkinShape* lit = card.skin->GetShape(n);
                if (lit->type != kShapeBR)
                    continue;
                const CSkinShape mapped = MapSkinShape(*lit, card.area, card.sx, card.sy, card.step);
                const int cx = (mapped.points[0] + mapped.points[2]) / 2;
                const int cy = (mapped.points[1] + mapped.points[3]) / 2;
                EXPECT_EQ(dc.Bitmap().Pixel(cx, cy), static_cast<uint32_t>(lit->color1))
                    << sample.name << " " << kSeverityNames[sev] << " lamp " << int(n);
                ++lamps;
            }
            EXPECT_GT(lamps, 0) << sample.name;
        }
    }
}

TEST_F(SampleSkins, EveryModelDrawsInEveryStateSideBySide)
{
    // One strip per model: normal, CR, MJ, MN, WN, IF (service-affecting) and
    // disabled, each with the model's fixed children drawn in the same state.
    const std::filesystem::path outDir = std::filesystem::path(OVRAM_BINARY_DIR) / "skin-panels";
    std::filesystem::create_directories(outDir);
    const struct {
        int severity, kind;
    } states[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {0, 3}};
    for (const CEntityModel* m : Models()) {
        const CEntitySkin* base = SkinsOf(*m).GetSkin(0, 0);
        ASSERT_NE(base, nullptr) << m->name;
        // Cards at 1.5 times their skin size, ports and chassis to a readable size.
        const double scale = base->height <= 40 ? 8.0 : base->height >= 600 ? 0.8 : 1.5;
        const int w = static_cast<int>(base->width * scale), h = static_cast<int>(base->height * scale);
        const int gap = 12;
        ui::MemoryDC dc(static_cast<int>(std::size(states)) * (w + gap) + gap, h + 2 * gap, 0xFFFFFF);
        for (size_t i = 0; i < std::size(states); ++i) {
            Plan plan;
            plan.neType = m->vendorType;
            auto mark = [&](auto&& self, const CEntityModel* model, Path path) -> void {
                plan.states[path] = {states[i].severity, states[i].kind, false};
                for (uint8_t c = 0; c < model->ChildCount(); ++c) {
                    const CEntityModel* child = catalog.FindEntityModel(model->GetChildFixed(c));
                    Path p = path;
                    p.push_back(c);
                    if (child != nullptr)
                        self(self, child, p);
                }
            };
            mark(mark, m, {});
            PanelPainter painter(catalog, plan, dc);
            const int left = gap + static_cast<int>(i) * (w + gap);
            painter.Draw(m->vendorType, {}, SkinArea{left, gap, left + w - 1, gap + h - 1}, 5, nullptr);
            EXPECT_TRUE(painter.drawn.count({})) << m->name << " state " << i;
        }
        const std::string file = (outDir / (std::string("model-") + m->name + ".png")).string();
        EXPECT_TRUE(dc.Bitmap().SavePng(file)) << file;
    }
}

} // namespace
