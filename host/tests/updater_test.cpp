#ifdef NOCTAVO_HAVE_DEV_SERVER

#include "core/command_router.hpp"
#include "core/host_commands.hpp"
#include "core/sql_bridge.hpp"
#include "core/update_leftovers.hpp"
#include "core/update_manifest.hpp"
#include "core/update_signature.hpp"
#include "core/updater.hpp"
#include "platform/http_client.hpp"
#include "platform/self_update.hpp"
#include "test_support.hpp"
#include "update_test_server.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <sodium.h>
#include <sstream>
#include <string>
#include <vector>

namespace noctavo {
namespace {

using testing::TempDir;
using testing::UpdateTestServer;
using Answer = UpdateTestServer::Answer;
namespace fs = std::filesystem;

// Shared by the signature tests and the install cases. The cases keep its c_str() pointer, which
// stays valid because the string is a constant that lives for the whole run.
const std::string kMismatch =
    "Подпись обновления не совпала — файл не от автора приложения или повреждён";

std::string base64(const unsigned char* bytes, std::size_t size) {
    // The length sodium reports counts the terminating NUL, so 32 bytes give 45 here: 44
    // characters of Base64 and the NUL removed below.
    std::string out(sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, size, sodium_base64_VARIANT_ORIGINAL);
    out.pop_back(); // the terminating NUL
    return out;
}

std::string fromHex(std::string_view hex) {
    // Two digits make one byte: "af82" becomes 2 bytes, and an empty string stays empty, which is
    // how the first vector gets its empty message.
    std::string out(hex.size() / 2, '\0');
    sodium_hex2bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), hex.data(), hex.size(),
                   nullptr, nullptr, nullptr);
    return out;
}

std::string readFile(const fs::path& path) {
    // Binary mode keeps the bytes exact, since the result is signed, served and compared as a
    // program image. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Runs `program --version` and returns what it printed, or "" when it did not run.
std::string versionOf(const fs::path& program) {
    // The quotes keep a path with spaces as one shell word, and dropping stderr hides the shell's
    // complaint when the program is missing.
    const std::string command = "'" + program.string() + "' --version 2>/dev/null";
    // With pclose as the deleter, the stream is closed and the child waited for on leaving the
    // function.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), &::pclose);
    if (!pipe) {
        return {};
    }
    std::array<char, 64> buffer{};
    std::string out;
    // Each read takes at most 63 characters plus the NUL, so longer output arrives in pieces and
    // is joined.
    while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) {
        out += buffer.data();
    }
    // Trailing newlines go, so a printed "0.5.0" with a line end compares equal to the bare
    // version.
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// A release key made for this test run; its secret half never leaves the test.
struct SigningKey {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publicKey{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secretKey{};

    SigningKey() {
        // sodium_init returns 1 when the library is already set up, as it is from the second key
        // on, so both 0 and 1 pass.
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey.data());
    }
    std::string publicBase64() const { return base64(publicKey.data(), publicKey.size()); }
    std::array<unsigned char, crypto_sign_BYTES> signRaw(std::string_view version,
                                                         std::string_view file) const {
        // The signed message is the version, a newline, then the file bytes: for 0.6.0 that is six
        // bytes followed by the program. This ties the file to its version, which the
        // signedWithAnotherVersion case relies on.
        const std::string message = std::string(version) + "\n" + std::string(file);
        std::array<unsigned char, crypto_sign_BYTES> signature{};
        // Detached mode yields the signature bytes alone, without a copy of the message. The size
        // is passed explicitly, so NUL bytes inside a program are signed like the rest.
        crypto_sign_detached(signature.data(), nullptr,
                             reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                             secretKey.data());
        return signature;
    }
    std::string sign(std::string_view version, std::string_view file) const {
        const auto raw = signRaw(version, file);
        return base64(raw.data(), raw.size());
    }
};

// ---------------------------------------------------------------------------- versions

struct VersionCase {
    const char* offered;
    const char* current;
    // False also stands for an offered or current version that cannot be read, not just for one
    // that is older or equal.
    bool newer;
};

class VersionOrder : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionOrder, ComparesTriplesNumerically) {
    const auto& c = GetParam();
    EXPECT_EQ(isNewerVersion(c.offered, c.current), c.newer) << c.offered << " vs " << c.current;
}

INSTANTIATE_TEST_SUITE_P(
    Updater, VersionOrder,
    ::testing::Values(VersionCase{"0.5.0", "0.5.0", false}, VersionCase{"0.5.1", "0.5.0", true},
                      VersionCase{"0.10.0", "0.9.9", true}, VersionCase{"0.9.9", "0.10.0", false},
                      VersionCase{"v0.6.0", "0.5.0", true}, VersionCase{"vv1.0.0", "0.5.0", true},
                      VersionCase{" 0.6.0 ", "0.5.0", true}, VersionCase{"+0.+6.+0", "0.5.0", true},
                      VersionCase{"0.6.0.7", "0.5.0", true}, VersionCase{"0.5.0.9", "0.5.0", false},
                      VersionCase{"0.6", "0.5.0", false}, VersionCase{"0.6.0-beta", "0.5.0", false},
                      VersionCase{"0.6.x", "0.5.0", false}, VersionCase{"0..6", "0.5.0", false},
                      VersionCase{"1.0.0", "0.5", false}, VersionCase{"", "0.5.0", false},
                      VersionCase{"99999999999999999999.0.0", "0.5.0", false},
                      VersionCase{"1.0.0", "v0.9.12", true}));

// ---------------------------------------------------------------------------- manifests

TEST(UpdateManifest, WritesExactlyItsFiveMembersInOrder) {
    // The input is out of order, has an unknown member and lacks notes and pub_date. The output
    // must drop the unknown one, fill the two gaps with empty strings and follow the fixed order.
    auto read = readManifest(nlohmann::json::parse(
        R"({"url":"https://x/y","extra":1,"signature":"c2ln","version":"0.6.0"})"));
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(
        writeManifest(read.value()),
        R"({"version":"0.6.0","notes":"","pub_date":"","url":"https://x/y","signature":"c2ln"})");
}

// ---------------------------------------------------------------------------- signatures

struct VectorCase {
    // All three fields are hex text, decoded by fromHex. verifyEd25519 then takes the key and
    // signature as Base64 but the message as raw bytes.
    const char* publicKey;
    const char* message;
    const char* signature;
};

class Rfc8032Vectors : public ::testing::TestWithParam<VectorCase> {};

TEST_P(Rfc8032Vectors, VerifyAndRejectAFlippedBit) {
    const auto& c = GetParam();
    const std::string key = fromHex(c.publicKey);
    const std::string message = fromHex(c.message);
    std::string signature = fromHex(c.signature);
    const auto keyText = base64(reinterpret_cast<const unsigned char*>(key.data()), key.size());
    // Captures by reference, so the second call encodes the changed signature rather than the
    // first one.
    auto signatureText = [&] {
        return base64(reinterpret_cast<const unsigned char*>(signature.data()), signature.size());
    };
    auto good = verifyEd25519(keyText, message, signatureText());
    EXPECT_TRUE(good) << good.error().message;
    // Flips the lowest bit of byte 10: in the first vector e2 becomes e3. Length and Base64 stay
    // valid, so the refusal has to come from the signature check itself.
    signature[10] = static_cast<char>(signature[10] ^ 1);
    auto bad = verifyEd25519(keyText, message, signatureText());
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().message, kMismatch);
}

// RFC 8032, section 7.1, tests 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Updater, Rfc8032Vectors,
    ::testing::Values(
        VectorCase{"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
                   "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33b"
                   "acc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
        VectorCase{"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
                   "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e1599"
                   "6e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
        VectorCase{"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
                   "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f2"
                   "90ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"}));

// ---------------------------------------------------------------------------- commands

// The two commands behind the router, pointed at a loopback server, a key of this run and
// a copy of the old probe program standing in for the running executable.
class UpdaterCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        executable_ = dir_.path() / "noctavo";
        fs::copy_file(NOCTAVO_PROBE_OLD, executable_);
        newProgram_ = readFile(NOCTAVO_PROBE_NEW);
        auto settings = std::make_shared<UpdaterSettings>();
        settings->publicKey = key_.publicBase64();
        settings->manifestUrl = server_.url("/stable/latest.json");
        settings->currentVersion = "0.5.0";
        settings->limits.idleSeconds = 1;
        settings->httpGet = &platform::httpGet;
        settings->executablePath = [this]() -> Result<fs::path> { return executable_; };
        settings->files = platform::updateFiles();
        settings->exitProcess = [this] { ++exits_; };
        settings_ = settings;
        ASSERT_TRUE(
            registerHostCommands(router_, {sql_, nullptr},
                                 {dir_.path(), std::shared_ptr<const UpdaterSettings>(settings)}));
        server_.put("/files/noctavo", Answer::ok(newProgram_));
    }

    // Signs the full new program for the given version, so the offer is valid until a case changes
    // it. The members notes and pub_date are left out, as a manifest may do.
    nlohmann::json manifest(const std::string& version = "0.6.0") {
        return {{"version", version},
                {"url", server_.url("/files/noctavo")},
                {"signature", key_.sign(version, newProgram_)}};
    }

    Result<std::string> install(const nlohmann::json& manifest) {
        // The command takes JSON text with the offer nested under "manifest".
        return router_.dispatch("update_install", nlohmann::json{{"manifest", manifest}}.dump());
    }

    // Nothing of the installed program may change when an install fails before the swap.
    void expectUntouched() {
        // Running the file shows more than its existence would: it must still start and report the
        // old version.
        EXPECT_EQ(versionOf(executable_), "0.5.0");
        EXPECT_FALSE(fs::exists(executable_.string() + ".new"));
        // A successful swap leaves the old program under this name, so finding it here would mean
        // that the swap had begun.
        EXPECT_FALSE(fs::exists(executable_.string() + ".old"));
        EXPECT_EQ(exits_, 0);
    }

    // Declared first because sql_ takes its path during construction. It is also destroyed last,
    // after the members that use the folder.
    TempDir dir_;
    SqlBridge sql_{dir_.path()};
    UpdateTestServer server_;
    SigningKey key_;
    CommandRouter router_;
    std::shared_ptr<UpdaterSettings> settings_;
    fs::path executable_;
    std::string newProgram_;
    int exits_ = 0;
};

struct CheckCase {
    const char* name;
    UpdateTestServer::Answer answer;
    // The exact result, or the start of the error text.
    const char* expected;
    bool succeeds;
};

// The fixture derives from the plain Test class, so the parameter comes in through
// WithParamInterface.
class UpdateCheck : public UpdaterCommands, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(UpdateCheck, AnswersOrFailsWithItsText) {
    const auto& c = GetParam();
    // Served at the manifestUrl held in the settings, since the request below names none.
    server_.put("/stable/latest.json", c.answer);
    auto result = router_.dispatch("update_check", "{}");
    if (c.succeeds) {
        ASSERT_TRUE(result) << result.error().message;
        EXPECT_EQ(result.value(), c.expected);
    } else {
        // On an unexpected success the value is printed, as there is no error text to show.
        ASSERT_FALSE(result) << result.value();
        EXPECT_TRUE(result.error().message.starts_with(c.expected)) << result.error().message;
    }
}

// Members are out of order and "more" is unknown, so the expected answer shows reordering and
// dropping, while the v of the version is kept. The first 20 bytes end at the comma after "c2ln",
// so the cutShort case is left with broken JSON.
const std::string kFullManifest =
    R"({"signature":"c2ln","pub_date":"2026-12-01","notes":"### Добавлено\n- x","url":"https://u/n","version":"v0.6.0","more":[1]})";

// An equal or unreadable version answers null and counts as success. Errors are kept for a server
// that fails and for a manifest that does not parse, is not an object, or has a required member
// missing or of the wrong type. The cut transfer is expected as a bad manifest, not as an
// unavailable server.
INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateCheck,
    ::testing::Values(
        CheckCase{
            "newer", Answer::ok(kFullManifest),
            R"({"version":"v0.6.0","notes":"### Добавлено\n- x","pub_date":"2026-12-01","url":"https://u/n","signature":"c2ln"})",
            true},
        CheckCase{"same", Answer::ok(R"({"version":"0.5.0","url":"u","signature":"s"})"), "null",
                  true},
        CheckCase{"unreadable", Answer::ok(R"({"version":"0.6","url":"u","signature":"s"})"),
                  "null", true},
        CheckCase{"notFound", Answer::with(404, "gone"), "Сервер обновлений недоступен: ", false},
        CheckCase{"serverError", Answer::with(500, "{}"), "Сервер обновлений недоступен: ", false},
        CheckCase{"cutShort", Answer::cut(kFullManifest, 20), "Некорректный latest.json: ", false},
        CheckCase{"notJson", Answer::ok("<html>"), "Некорректный latest.json: ", false},
        CheckCase{"noSignature", Answer::ok(R"({"version":"0.6.0","url":"u"})"),
                  "Некорректный latest.json: нет поля \"signature\"", false},
        CheckCase{"wrongType", Answer::ok(R"({"version":6,"url":"u","signature":"s"})"),
                  "Некорректный latest.json: поле \"version\"", false},
        CheckCase{"notAnObject", Answer::ok("[]"), "Некорректный latest.json: ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterCommands, CheckRefusesPlainHttpAwayFromThisMachineAndFollowsRedirects) {
    auto remote =
        router_.dispatch("update_check", R"({"manifestUrl":"http://updates.example/latest.json"})");
    ASSERT_FALSE(remote);
    EXPECT_TRUE(remote.error().message.starts_with("Сервер обновлений недоступен: "));

    server_.put("/moved/latest.json", Answer::redirect("/stable/latest.json"));
    server_.put("/stable/latest.json", Answer::ok(manifest().dump()));
    auto redirected = router_.dispatch(
        "update_check", nlohmann::json{{"manifestUrl", server_.url("/moved/latest.json")}}.dump());
    ASSERT_TRUE(redirected) << redirected.error().message;
    EXPECT_NE(redirected.value(), "null");

    // Escapes in an address reach the server as they were written.
    server_.put("/stable/a b+c&d.json", Answer::ok(manifest().dump()));
    auto escaped = router_.dispatch(
        "update_check",
        nlohmann::json{{"manifestUrl", server_.url("/stable/a%20b%2Bc%26d.json")}}.dump());
    ASSERT_TRUE(escaped) << escaped.error().message;
    EXPECT_NE(escaped.value(), "null");

    // A loopback address may not hand the request on to plain http elsewhere.
    server_.put("/away/latest.json", Answer::redirect("http://updates.example/latest.json"));
    auto away = router_.dispatch(
        "update_check", nlohmann::json{{"manifestUrl", server_.url("/away/latest.json")}}.dump());
    ASSERT_FALSE(away);
    EXPECT_NE(away.error().message.find("https"), std::string::npos) << away.error().message;
}

// Every failure of an install, in the order the steps run; none may touch the program.
struct InstallCase {
    const char* name;
    // Spoils one ingredient before the install. The arguments are the fixture, the offer, the
    // settings, the server, the key and the new program's bytes; a case names the ones it needs
    // and leaves the others unnamed.
    std::function<void(UpdaterCommands&, nlohmann::json&, UpdaterSettings&, UpdateTestServer&,
                       const SigningKey&, const std::string& file)>
        prepare;
    const char* expected;
    // True compares the whole text; false compares its start, for download errors that end in
    // details of the transfer.
    bool exact;
};

class UpdateInstallFailure : public UpdaterCommands,
                             public ::testing::WithParamInterface<InstallCase> {
  public:
    using UpdaterCommands::manifest;
};

TEST_P(UpdateInstallFailure, LeavesTheProgramAsItWas) {
    const auto& c = GetParam();
    auto offer = manifest();
    // The offer is already signed at this point, so a case that changes its version leaves the
    // signature for 0.6.0 in place.
    c.prepare(*this, offer, *settings_, server_, key_, newProgram_);
    auto result = install(offer);
    ASSERT_FALSE(result);
    if (c.exact) {
        EXPECT_EQ(result.error().message, c.expected);
    } else {
        EXPECT_TRUE(result.error().message.starts_with(c.expected)) << result.error().message;
    }
    expectUntouched();
}

// Gives well-formed Base64 for the wanted number of bytes, so a key or signature gets past the
// decoder and fails on its length or content. The text length would not tell them apart: 64 and 65
// bytes both encode to 88 characters.
std::string signatureOfLength(std::size_t length) {
    const std::string bytes(length, '\x5a');
    return base64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Each case leaves the earlier steps valid, so the expected text shows which check stopped the
// install. In keyNotAPoint the 32 bytes have the right length but are refused as a key. The last
// case sets a cap of 4096 bytes and expects the mismatch text, so going over the cap is not
// reported as a download error.
INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateInstallFailure,
    ::testing::Values(
        InstallCase{"sameVersion",
                    [](auto&, auto& offer, auto&, auto&, auto&, auto&) {
                        // The url and signature are unusable, so the expected text shows that the
                        // version is compared before either is needed.
                        offer = {{"version", "0.5.0"}, {"url", "u"}, {"signature", "s"}};
                    },
                    "Эта версия не новее установленной", true},
        InstallCase{
            "unreadableVersion",
            [](auto&, auto& offer, auto&, auto&, auto&, auto&) { offer["version"] = "0.6.0-rc1"; },
            "Эта версия не новее установленной", true},
        InstallCase{"executableUnknown",
                    [](auto&, auto&, auto& settings, auto&, auto&, auto&) {
                        // The lookup error must come through word for word, with no prefix added.
                        settings.executablePath = []() -> Result<fs::path> {
                            return fail("no /proc");
                        };
                    },
                    "no /proc", true},
        InstallCase{"notFound",
                    [](auto&, auto& offer, auto&, auto& server, auto&, auto&) {
                        // Nothing was put at this path, so the server answers 404.
                        offer["url"] = server.url("/files/missing");
                    },
                    "Не удалось скачать обновление: ", false},
        InstallCase{"plainHttpElsewhere",
                    [](auto&, auto& offer, auto&, auto&, auto&, auto&) {
                        offer["url"] = "http://updates.example/noctavo";
                    },
                    "Не удалось скачать обновление: ", false},
        InstallCase{"cutShort",
                    [](auto&, auto&, auto&, auto& server, auto&, const std::string& file) {
                        // The server declares the full size and drops the connection after a
                        // third. The shortfall must be reported as an interrupted download, not as
                        // a signature mismatch.
                        server.put("/files/noctavo", Answer::cut(file, file.size() / 3));
                    },
                    "Загрузка прервалась: ", false},
        InstallCase{"stalled",
                    [](auto&, auto&, auto&, auto& server, auto&, const std::string& file) {
                        // Half the file arrives, then 3.5 seconds of silence against the fixture's
                        // limit of one second.
                        server.put("/files/noctavo",
                                   Answer::stalled(file, std::chrono::milliseconds(3500)));
                    },
                    "Загрузка прервалась: ", false},
        InstallCase{"keyOfWrongLength",
                    [](auto&, auto&, auto& settings, auto&, auto&, auto&) {
                        // An Ed25519 public key has 32 bytes, so this one decodes but is one
                        // short.
                        settings.publicKey = signatureOfLength(31);
                    },
                    "Повреждён открытый ключ обновлений", true},
        InstallCase{
            "keyEmpty",
            [](auto&, auto&, auto& settings, auto&, auto&, auto&) { settings.publicKey = ""; },
            "Повреждён открытый ключ обновлений", true},
        InstallCase{"keyNotBase64",
                    [](auto&, auto&, auto& settings, auto&, auto&, auto&) {
                        // The percent sign is outside the Base64 alphabet, so decoding fails and
                        // gets its own text, apart from the one for a wrong length.
                        settings.publicKey = "%%%%not-base64%%%%%%%%%%%%%%%%%%%%%%%%%%%%%=";
                    },
                    "Некорректный Base64 в открытом ключе обновлений", true},
        InstallCase{"keyNotAPoint",
                    [](auto&, auto&, auto& settings, auto&, auto&,
                       auto&) { settings.publicKey = signatureOfLength(32); },
                    "Открытый ключ обновлений не является ключом Ed25519", true},
        InstallCase{
            "signatureNotBase64",
            [](auto&, auto& offer, auto&, auto&, auto&, auto&) { offer["signature"] = "!!!"; },
            "Некорректный Base64 в подписи обновления", true},
        InstallCase{"signature63",
                    [](auto&, auto& offer, auto&, auto&, auto&,
                       auto&) { offer["signature"] = signatureOfLength(63); },
                    "Некорректная подпись обновления", true},
        InstallCase{"signature65",
                    [](auto&, auto& offer, auto&, auto&, auto&,
                       auto&) { offer["signature"] = signatureOfLength(65); },
                    "Некорректная подпись обновления", true},
        InstallCase{"signedWithAnotherVersion",
                    [](auto&, auto& offer, auto&, auto&, auto& key, const std::string& file) {
                        // Key and file are the right ones. The offer says 0.6.0 while the
                        // signature covers 0.6.1, so the mismatch comes from the version alone.
                        offer["signature"] = key.sign("0.6.1", file);
                    },
                    kMismatch.c_str(), true},
        InstallCase{"anotherKey",
                    [](auto&, auto& offer, auto&, auto&, auto&, const std::string& file) {
                        // A temporary key pair signs the right version and file, so the signature
                        // is well formed but does not belong to the public key in the settings.
                        offer["signature"] = SigningKey().sign("0.6.0", file);
                    },
                    kMismatch.c_str(), true},
        InstallCase{"largerThanTheCap",
                    [](auto&, auto&, auto& settings, auto&, auto&,
                       auto&) { settings.limits.capBytes = 4096; },
                    kMismatch.c_str(), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterCommands, InstallSwapsStartsTheNewProgramAndLeavesTheOldForTheNextStart) {
    const fs::path marker = dir_.path() / "started";
    // The started program inherits this variable and writes its version to the file it names.
    ASSERT_EQ(::setenv("NOCTAVO_PROBE_MARKER", marker.c_str(), 1), 0);
    // A whitespace-wrapped signature is accepted as the manifest carries it.
    auto offer = manifest();
    offer["signature"] = "  " + offer["signature"].get<std::string>() + "\n";
    auto result = install(offer);
    ::unsetenv("NOCTAVO_PROBE_MARKER");
    ASSERT_TRUE(result) << result.error().message;

    // The exit is requested once and merely counted, so this process goes on to check the files.
    EXPECT_EQ(exits_, 1);
    // Read straight after the install returns, so the new program must have written its marker by
    // then.
    EXPECT_EQ(readFile(marker), "0.6.0") << "the new program was started";
    EXPECT_EQ(readFile(executable_), newProgram_);
    EXPECT_EQ(versionOf(executable_), "0.6.0");
    // The old program stays whole beside the new one and can still run.
    EXPECT_EQ(versionOf(executable_.string() + ".old"), "0.5.0");
    EXPECT_FALSE(fs::exists(executable_.string() + ".new"));
    // The mask keeps the group and other bits: mode 0700 leaves 0 and passes, while 0755 leaves
    // 0055 and fails.
    const auto mode = fs::status(executable_).permissions();
    EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << "the download is private to its owner";

    // Plays the part of the next start, which clears the old program away.
    removeUpdateLeftovers(executable_);
    EXPECT_FALSE(fs::exists(executable_.string() + ".old"));
}

// ---------------------------------------------------------------------------- swap faults

// The real file operations, with one step made to fail.
class FaultyFiles final : public SwapFileSystem {
  public:
    // Names the step that fails. None leaves all steps real, for a failure that comes from the new
    // program itself.
    enum class Fault { Write, FirstRename, SecondRename, SecondRenameAndBack, Start, None };

    explicit FaultyFiles(Fault fault) : fault_(fault), real_(platform::updateFiles()) {}

    Result<void> writePrivateFile(const fs::path& path, std::string_view bytes) override {
        if (fault_ == Fault::Write) {
            // Half a file on disk, as a full disk would leave it.
            (void)real_->writePrivateFile(path, bytes.substr(0, bytes.size() / 2));
            return fail("No space left on device");
        }
        return real_->writePrivateFile(path, bytes);
    }
    Result<void> rename(const fs::path& from, const fs::path& to) override {
        // Counted before the checks, so the first call is number 1. With SecondRename, call 2
        // fails and call 3 reaches the real rename, which lets a rename back succeed.
        ++renames_;
        const bool failFirst = fault_ == Fault::FirstRename && renames_ == 1;
        // With SecondRenameAndBack, call 2 and all later ones fail, so getting the old program
        // back cannot depend on a rename; copy() still reaches the real files.
        const bool failSecond = (fault_ == Fault::SecondRename && renames_ == 2) ||
                                (fault_ == Fault::SecondRenameAndBack && renames_ >= 2);
        if (failFirst || failSecond) {
            return fail("Operation not permitted");
        }
        return real_->rename(from, to);
    }
    Result<void> copy(const fs::path& from, const fs::path& to) override {
        return real_->copy(from, to);
    }
    void remove(const fs::path& path) override { real_->remove(path); }
    // The fault reports a refusal without launching anything.
    Result<void> start(const fs::path& program) override {
        if (fault_ == Fault::Start) {
            return fail("Exec format error");
        }
        return real_->start(program);
    }

  private:
    Fault fault_;
    std::shared_ptr<SwapFileSystem> real_;
    int renames_ = 0;
};

struct SwapCase {
    const char* name;
    FaultyFiles::Fault fault;
    // Replaces the verified bytes: a program that fails as soon as it starts.
    bool newProgramFails;
    // The start of the message; the rest may hold a folder name or other detail that varies
    // between runs.
    const char* error;
};

class SwapFault : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwapFault, TheExecutablePathStillRunsTheOldProgram) {
    const auto& c = GetParam();
    TempDir dir;
    const fs::path executable = dir.path() / "noctavo";
    fs::copy_file(NOCTAVO_PROBE_OLD, executable);
    // The script starts normally and then exits with 3, the number that the expected error text
    // ends with.
    const std::string bytes =
        c.newProgramFails ? std::string("#!/bin/sh\nexit 3\n") : readFile(NOCTAVO_PROBE_NEW);
    FaultyFiles files(c.fault);

    // Called directly, past the download and signature steps, so arbitrary bytes can be swapped
    // in.
    auto swapped = swapExecutable(files, executable, bytes);
    ASSERT_FALSE(swapped);
    EXPECT_TRUE(swapped.error().message.starts_with(c.error)) << swapped.error().message;
    // This holds for a failed start too: the new file was in place by then, so the old one has to
    // be put back.
    EXPECT_EQ(versionOf(executable), "0.5.0");
    EXPECT_FALSE(fs::exists(executable.string() + ".new")) << "no half-installed file stays";
}

// In the first case the expected text stops at the opening quote, because the folder name after it
// differs for each run. Both cases with a failing second rename expect the same message, so a
// failed rename back must not replace the first error.
INSTANTIATE_TEST_SUITE_P(
    Updater, SwapFault,
    ::testing::Values(
        SwapCase{"newFileNotWritten", FaultyFiles::Fault::Write, false,
                 "Нет прав на запись в папку с программой (\""},
        SwapCase{"firstRename", FaultyFiles::Fault::FirstRename, false,
                 "Не удалось заменить файл программы: Operation not permitted"},
        SwapCase{"secondRename", FaultyFiles::Fault::SecondRename, false,
                 "Не удалось заменить файл программы: Operation not permitted"},
        SwapCase{"secondRenameAndRenameBack", FaultyFiles::Fault::SecondRenameAndBack, false,
                 "Не удалось заменить файл программы: Operation not permitted"},
        SwapCase{"startRefused", FaultyFiles::Fault::Start, false,
                 "Новая версия установлена, но не запустилась: Exec format error"},
        SwapCase{"newProgramExitsWithAFailure", FaultyFiles::Fault::None, true,
                 "Новая версия установлена, но не запустилась: программа завершилась с кодом 3"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace noctavo

#endif
