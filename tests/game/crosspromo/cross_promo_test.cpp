/*
 * Tests the cross-promotion code from descriptor text to opened store link. The first tests call
 * the parser and the link builder directly with tables of good and bad input. The rest use a
 * fixture that runs a page or a promo window against a local server and a temporary data folder.
 * Cached descriptors and icons in that folder outlive a world, so replacing the world acts as an
 * app restart that sees the earlier run's files. Tests set what the server answers, build the
 * page, wait for it to settle, then compare entries, files and log.
 */
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../../engine/core/content_fixture.h"
#include "../../engine/online/local_server.h"
#include "engine/core/log.h"
#include "engine/core/object_template.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/data_folder.h"
#include "engine/online/app_services.h"
#include "engine/online/web_client.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/crosspromo/item_loader.h"
#include "game/crosspromo/item_view.h"
#include "game/crosspromo/more_apps_handler.h"
#include "game/crosspromo/more_apps_scroll_controller.h"
#include "game/crosspromo/promo_descriptor.h"
#include "game/crosspromo/self_cross_promotion_handler.h"
#include "game/crosspromo/store_link.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;
using Tessel::DescriptorLimits;

namespace {

// Encodes a flat picture in memory. The same size gives the same bytes on each call, so tests can
// compare a stored icon with a fresh png().
std::string png(int w = 4, int h = 4) {
    std::vector<uint8_t> px(size_t(w * h * 4), 200);
    std::string out;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // output string through ctx. It appends, because the data may come in several pieces.
    auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); };
    stbi_write_png_to_func(sink, &out, w, h, 4, px.data(), w * 4);
    return out;
}

// The values go in without JSON escaping, so a quote or backslash in one would break the
// descriptor around it.
std::string app(const std::string& title, const std::string& id, const std::string& icon) {
    return R"({"AppTitle": ")" + title + R"(", "Id": ")" + id + R"(", "IconUrl": ")" + icon + R"("})";
}

// Joins ready-made app objects into one descriptor; the separator is left out while the list is
// still empty, and no apps gives a valid empty array.
std::string descriptor(int version, const std::vector<std::string>& apps) {
    std::string list;
    for (const auto& a : apps) list += (list.empty() ? "" : ", ") + a;
    return "{\"Version\": " + std::to_string(version) + ", \"AppsList-Android\": [" + list + "]}";
}

TEST(PromoDescriptor, BoundsAndChecksWhatTheNetworkSends) {
    std::string many = "{\"Version\": 1, \"AppsList-Android\": [";
    // Each id differs, so a lower kept count comes from the cap on apps and not from dropped
    // duplicates.
    for (int i = 0; i < 10000; ++i) many += (i ? "," : "") + app("A", "a.b" + std::to_string(i), "https://x/i.png");
    many += "]}";
    struct Case {
        const char* name;
        std::string text;
        bool parses;
        int apps;           // kept, when it parses
        const char* says;   // in the error (refused) or the warning (apps left out)
    };
    // Two outcomes are kept apart: a fault in the descriptor as a whole refuses it with an error,
    // while a fault in one app drops that app with a warning. So a title of 500 characters still
    // parses, with 0 apps, but one of 10 MB makes the whole text too large and is refused.
    const Case cases[] = {
        {"plain", descriptor(3, {app("One", "com.one", "https://x/1.png")}), true, 1, ""},
        {"field of 10 MB", descriptor(3, {app(std::string(10u << 20, 'x'), "com.one", "https://x/1.png")}), false, 0, "bytes"},
        {"title too long", descriptor(3, {app(std::string(500, 'x'), "com.one", "https://x/1.png")}), true, 0, "AppTitle: longer than"},
        {"javascript icon", descriptor(3, {app("J", "com.j", "javascript:alert(1)"), app("Ok", "com.ok", "https://x/1.png")}), true, 1, "IconUrl: not an http"},
        {"dots in the id stay text", descriptor(3, {app("D", "../../etc/passwd", "https://x/1.png")}), true, 1, ""},
        {"10,000 apps", many, true, int(DescriptorLimits::kMaxApps), "10000 apps listed"},
        {"no version", R"({"AppsList-Android": []})", false, 0, "/Version"},
        {"fractional version", R"({"Version": 1.5, "AppsList-Android": []})", false, 0, "/Version"},
        {"no app array", R"({"Version": 1, "AppsList-Android": {}})", false, 0, "AppsList-Android"},
        {"not JSON", "{\"Version\": 1, ", false, 0, ""},
        {"app not an object", R"({"Version": 1, "AppsList-Android": [7]})", true, 0, "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error, warning;
        auto desc = Tessel::parsePromoDescriptor(c.text, error, warning);
        // Has to be an assert, since the branches below depend on it; a mismatch ends the test, so
        // later cases do not run.
        ASSERT_EQ(desc.has_value(), c.parses) << error;
        if (desc) {
            EXPECT_EQ(desc->AppsCount, c.apps);
            EXPECT_EQ(desc->Items.size(), size_t(c.apps));
            // An empty says is found at position 0 of whatever text there is, so those cases
            // accept any warning.
            EXPECT_NE(warning.find(c.says), std::string::npos) << warning;
            EXPECT_LT(warning.size(), 400u);  // one readable line, whatever the input
        } else {
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
            EXPECT_LT(error.size(), 400u);
        }
    }
}

TEST(StoreLink, HttpsOnlyWithTheIdEncoded) {
    struct Case {
        const char* store;
        const char* id;
        const char* link;  // nullptr: refused
    };
    // The id is encoded as one query value: a slash becomes %2F, so "d/../x" cannot climb out of
    // the path, and & and = cannot start another parameter. A slash at the end of the store
    // address must not be doubled.
    const Case cases[] = {
        {"https://store.example", "com.one.game", "https://store.example/store/apps/details?id=com.one.game"},
        {"https://store.example/", "a b&c=d/../x;rm -rf", "https://store.example/store/apps/details?id=a%20b%26c%3Dd%2F..%2Fx%3Brm%20-rf"},
        {"http://store.example", "com.one", nullptr},
        {"javascript:alert(1)", "com.one", nullptr},
        {"file:///etc", "com.one", nullptr},
        {"https://store.example", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store + std::string(" ") + c.id);
        std::string error;
        auto link = Tessel::storeLink(c.store, c.id, error);
        // If a link was expected but refused, the error text takes its place and shows up in the
        // failure message.
        if (c.link) EXPECT_EQ(link.value_or(error), c.link);
        else EXPECT_FALSE(link) << *link;
    }
}

// A page and a promo window in a headless world, a local server for the descriptor and
// icons, the data folder in a temporary folder and the opened links recorded.
class CrossPromoTest : public testing::Test {
protected:
    sbtest::TempContent content;
    sb::test::TempFolder data;
    sb::test::LocalServer server;
    // Read when a request arrives, not when the handler is registered, so a test can change it
    // between runs.
    std::string body;                  // the descriptor the server answers
    std::set<int> failingIcons;
    std::vector<std::string> opened;
    sb::LogCapture log;
    // Held by pointer so that newRun can replace it while the server and the data folder live on.
    std::unique_ptr<sb::World> world;

    void SetUp() override {
        // Set before the first world is made, so nothing the tests write or read lands in the real
        // data folder.
        sb::setDataFolder(data.str());
        content.write("Entry.json", R"({"type": "template", "root": {"name": "Entry",
            "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                           {"type": "ItemView", "fields": {"icon": ".", "appName": "Name", "btn": "."}}],
            "children": [{"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})");
        server.server.Get("/desc", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        server.server.Get(R"(/icon/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            if (failingIcons.count(std::stoi(req.matches[1]))) res.status = 404;
            else res.set_content(png(), "image/png");
        });
        server.server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // Ten bytes over the descriptor limit, so the size alone must be enough to refuse it.
            res.set_content(std::string(DescriptorLimits::kMaxBytes + 10, ' '), "application/json");
        });
        server.server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 4000 bytes, sends a few and hangs up.
            res.set_content_provider(4000, "application/json", [](size_t, size_t, httplib::DataSink& sink) {
                // The text is exactly 15 bytes long. Returning false then breaks off the response
                // far short of the promised length.
                sink.write("{\"Version\": 9, ", 15);
                return false;
            });
        });
        // The handlers are in place before the server starts, and it runs before a test asks it
        // for an address.
        server.start();
        newRun();
    }
    void TearDown() override {
        // The world goes first, while the server and the recording launcher that its services use
        // still exist. The data folder is reset last, once nothing is left to write to it.
        world.reset();
        server.stop();
        sb::setDataFolder({});
    }

    // A fresh world is a new start of the app: nothing checked yet.
    void newRun() {
        // The old world is destroyed before the new one is made, so two never share the data
        // folder. The page pointers below then dangle until makePage is called again.
        world.reset();
        world = std::make_unique<sb::World>();
        // Stands in for the system's launcher: it records the last argument, which is the link,
        // and reports success without opening anything.
        sb::AppServices::of(*world).setLauncher([this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        });
    }
    std::string icon(int i) const { return server.url("/icon/" + std::to_string(i)); }

    // The world owns all of these objects; makePage fills the pointers and newRun invalidates
    // them.
    MoreAppsHandler* page = nullptr;
    Tessel::MoreAppsPage::MoreAppsScrollController* list = nullptr;
    sb::SceneObject *pageButton = nullptr, *fitter = nullptr;

    void makePage(const std::string& url, std::vector<std::pair<std::string, std::string>> staticApps = {}) {
        sb::World::BuildScope build(*world);
        sb::SceneObject* root = world->create("Page");
        sb::ui::RectTransform::of(*root);
        pageButton = world->create("MoreGamesButton");
        fitter = world->create("Fitter", root);
        sb::ui::RectTransform::of(*fitter);
        // The loader is added only when there are built-in apps, so a page made without them can
        // show only what the cache or the server gave.
        if (!staticApps.empty()) {
            auto* loader = root->add<Tessel::MoreAppsPage::ItemLoader>();
            for (auto& [name, id] : staticApps) loader->AndroidApps.push_back({{}, name, id});
        }
        list = root->add<Tessel::MoreAppsPage::MoreAppsScrollController>();
        list->_itemPrefab = sb::Resources::load<sb::ObjectTemplate>("Entry");
        list->_fitter = &sb::ui::RectTransform::of(*fitter);
        page = root->add<MoreAppsHandler>();
        page->configFileUrl = url;
        page->storeAddress = "https://store.example";
        page->_moreAppsBtn = pageButton;
    }
    // Titles in child order. Destroyed and inactive children are skipped, so entries that an
    // update has replaced do not count.
    std::vector<std::string> entryNames() const {
        std::vector<std::string> names;
        for (sb::SceneObject* e : fitter->children())
            if (!e->isDestroyed() && e->activeSelf()) names.push_back(e->get<Tessel::MoreAppsPage::ItemView>()->appName->text());
        return names;
    }
    bool settle() {
        // Needed before waiting: until the handler has started, no request or routine is running
        // and the condition below would hold at once.
        world->frame(1.0f / 60);  // the handler starts
        // Both routines are checked as well as the requests, because a routine can still have work
        // to do at a moment when no download is in flight.
        return sb::test::pumpUntil(*world, [&] {
            return sb::WebClient::of(*world).inFlight() == 0 && !page->isRoutineRunning("updateUI") &&
                   !page->isRoutineRunning("DownloadJsonDescriptor");
        });
    }
    std::set<std::string> dataFiles() const {
        std::set<std::string> names;
        for (auto& e : fs::recursive_directory_iterator(data.path)) names.insert(fs::relative(e.path(), data.path).string());
        return names;
    }
    // A missing or unreadable file reads as empty text, which never equals a descriptor the tests
    // expect.
    std::string cached() const {
        std::string error;
        return sb::readDataFile("Tessel_MoreApps.json", error).value_or("");
    }
};

TEST_F(CrossPromoTest, PageFillsCachesAndFollowsTheVersionRules) {
    std::string running(sb::AppServices::of(*world).packageId());
    // The middle app carries the running app's own id, to show that it is cached but not listed.
    body = descriptor(2, {app("One", "com.one", icon(0)), app("Self", running, icon(1)), app("Two", "com.two", icon(2))});
    makePage(server.url("/desc"), {{"Static", "com.static"}});
    world->frame(1.0f / 60);
    // After a single frame the built-in app is already shown, before the download has replaced it.
    EXPECT_EQ(entryNames(), std::vector<std::string>{"Static"});
    EXPECT_TRUE(pageButton->activeSelf());
    ASSERT_TRUE(settle());
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"One", "Two"}));  // never the running app
    EXPECT_EQ(cached(), body);
    // Icons are numbered by place in the descriptor, not on the page: the hidden app still has
    // MoreAppIcon_1 and the second visible entry uses number 2.
    EXPECT_EQ(dataFiles(), (std::set<std::string>{"Tessel_MoreApps.json", "MoreAppIcon_0.png", "MoreAppIcon_1.png", "MoreAppIcon_2.png"}));

    // Same version, other apps: nothing changes on the next start.
    std::string first = body;
    body = descriptor(2, {app("Other", "com.other", icon(0))});
    newRun();
    // Built without static apps, so the two names expected below can only come from the cached
    // version 2.
    makePage(server.url("/desc"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(cached(), first);
    EXPECT_EQ(entryNames(), (std::vector<std::string>{"One", "Two"}));

    // A newer version with one app deletes the icons past it and fetches the rest again.
    body = descriptor(3, {app("Only", "com.only", icon(0))});
    newRun();
    makePage(server.url("/desc"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(cached(), body);
    EXPECT_EQ(entryNames(), std::vector<std::string>{"Only"});
    // Going from three apps to one removes icons 1 and 2.
    EXPECT_EQ(dataFiles(), (std::set<std::string>{"Tessel_MoreApps.json", "MoreAppIcon_0.png"}));

    // The entry opens the store page; the server gone, the next start shows the cache.
    fitter->child(0)->get<sb::ui::Button>()->press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/store/apps/details?id=com.only"});
    // The descriptor and icon are now on disk only. TearDown stops the server again, so stop has
    // to accept a second call.
    server.stop();
    newRun();
    makePage(server.url("/desc"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(entryNames(), std::vector<std::string>{"Only"});
    EXPECT_TRUE(log.containsError("MoreAppsPage: WWW error: "));
}

TEST_F(CrossPromoTest, ABrokenCacheIsSetAsideAndDownloadedAgain) {
    std::string error;
    // Cut off in the middle of a key, as after an interrupted write.
    ASSERT_TRUE(sb::writeDataFile("Tessel_MoreApps.json", "{\"Version\": 4, \"AppsLi", error));
    body = descriptor(1, {app("One", "com.one", icon(0))});
    makePage(server.url("/desc"));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(log.containsError("MoreAppsPage: Json parse error"));
    EXPECT_EQ(cached(), body);
    EXPECT_EQ(entryNames(), std::vector<std::string>{"One"});
    // The unreadable text is kept byte for byte under another name, while the usual name holds the
    // new download.
    EXPECT_EQ(sb::readDataFile("Tessel_MoreApps.json.broken", error).value_or(""), "{\"Version\": 4, \"AppsLi");
}

// Each case starts from a good version 1 and one icon, then offers a download that fails in its
// own way. Failures in the descriptor leave the cached text alone; with a readable version 9 the
// new text is cached even though its icon then fails.
TEST_F(CrossPromoTest, BadDownloadsLeaveTheCacheAsItWas) {
    std::string error;
    std::string good = descriptor(1, {app("One", "com.one", icon(0))});
    struct Case {
        const char* name;
        std::string path;
        std::string desc;     // served at /desc when path is /desc
        const char* says;
    };
    // The first app is dropped for its icon address, which leaves the second one, whose icon is
    // larger than allowed.
    std::string hostile = descriptor(9, {app("Evil", "../../x", "javascript:alert(1)"), app("Far", "com.far", server.url("/huge"))});
    // The icon address points back at the descriptor, so JSON text arrives where a picture is
    // expected.
    std::string notAPicture = descriptor(9, {app("One", "com.one", server.url("/desc"))});
    const Case cases[] = {
        {"oversized descriptor", "/huge", "", "WWW error"},
        {"truncated descriptor", "/cut", "", "WWW error"},
        {"not a descriptor", "/desc", "<html>", "Error parsing downloaded descriptor file"},
        {"oversized icon", "/desc", hostile, "WWW error"},
        {"icon that is no picture", "/desc", notAPicture, "does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, since an earlier one may have replaced the cached
        // descriptor.
        ASSERT_TRUE(sb::writeDataFile("Tessel_MoreApps.json", good, error));
        ASSERT_TRUE(sb::writeDataFile("MoreAppIcon_0.png", png(), error));
        body = c.desc;
        // Cleared so that the error looked for below must come from this case.
        log.clear();
        newRun();
        makePage(server.url(c.path));
        ASSERT_TRUE(settle());
        EXPECT_TRUE(log.containsError(c.says));
        // The page keeps what it showed, and the good icon is never replaced.
        EXPECT_EQ(entryNames(), std::vector<std::string>{"One"});
        EXPECT_EQ(sb::readDataFile("MoreAppIcon_0.png", error).value_or(""), png());
        if (c.desc == notAPicture) {
            EXPECT_EQ(cached(), notAPicture);
        } else if (c.desc != hostile) {
            // The remaining cases never deliver a usable descriptor, so version 1 must still be
            // there.
            EXPECT_EQ(cached(), good);
        } else {
            // The newer list is taken without its unsafe app.
            EXPECT_EQ(cached(), hostile);
            EXPECT_TRUE(log.containsError("IconUrl: not an http"));
        }
        // Nothing but the cache and icons by index, and no temporaries left behind.
        for (const auto& name : dataFiles())
            EXPECT_TRUE(name == "Tessel_MoreApps.json" || name.starts_with("MoreAppIcon_")) << name;
    }
}

// Builds the window with separate children for the picture and the two buttons. The world owns the
// result, so the pointer is valid only as long as that world.
SelfCrossPromotionHandler* makeWindow(sb::World& world, const std::string& url) {
    sb::World::BuildScope build(world);
    sb::SceneObject* root = world.create("Window");
    sb::ui::RectTransform::of(*root);
    SelfCrossPromotionHandler* promo = root->add<SelfCrossPromotionHandler>();
    promo->configFileUrl = url;
    promo->storeAddress = "https://store.example";
    promo->PromoImage = world.create("PromoImage", root)->add<sb::ui::Image>();
    promo->PlayBtn = world.create("Play", root)->add<sb::ui::Button>();
    promo->OkBtn = world.create("Ok", root)->add<sb::ui::Button>();
    return promo;
}

TEST_F(CrossPromoTest, PromoWindowChoosingTheRunningAppHidesThePictureButKeepsTheAction) {
    std::string error, running(sb::AppServices::of(*world).packageId());
    // The running app is the only choice in the cache, and the empty address below leaves the
    // cache as the only source.
    ASSERT_TRUE(sb::writeDataFile("Tessel_SelfCrossPromo.json", descriptor(1, {app("Us", running, icon(0))}), error));
    SelfCrossPromotionHandler* promo = makeWindow(*world, "");
    // The listener on the play button is the sign that the window has finished choosing. The other
    // button is pressed below, which shows that it got the action too.
    ASSERT_TRUE(sb::test::pumpUntil(*world, [&] { return promo->PlayBtn->onClick.listenerCount() == 1; }));
    EXPECT_FALSE(promo->PromoImage->enabled());
    promo->OkBtn->press();
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/store/apps/details?id=" + running});
}

TEST_F(CrossPromoTest, PromoWindowRunsBothActionsAfterAnUpdate) {
    std::string error;
    // Version 1 is in the cache and version 2 on the server, so the window first sets itself up
    // from the old list and then again from the new.
    ASSERT_TRUE(sb::writeDataFile("Tessel_SelfCrossPromo.json", descriptor(1, {app("Old", "com.old", icon(0))}), error));
    body = descriptor(2, {app("New", "com.new", icon(0))});
    SelfCrossPromotionHandler* promo = makeWindow(*world, server.url("/desc"));
    // One listener comes from each list: the second is added to the first and does not replace it.
    ASSERT_TRUE(sb::test::pumpUntil(*world, [&] { return promo->PlayBtn->onClick.listenerCount() == 2; }));
    EXPECT_TRUE(promo->PromoImage->enabled());
    EXPECT_NE(promo->PromoImage->sprite(), nullptr);
    promo->PlayBtn->press();
    promo->OkBtn->press();
    const std::string old = "https://store.example/store/apps/details?id=com.old";
    const std::string now = "https://store.example/store/apps/details?id=com.new";
    // Each press runs both listeners in the order they were added, so two presses open four links:
    // old, new, old, new.
    EXPECT_EQ(opened, (std::vector<std::string>{old, now, old, now}));
}

}  // namespace
