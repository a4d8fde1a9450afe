// The translatable texts of the shipped recipe sets and the gettext template written from them:
// the plugin's set (catalog, engine providers, themes) and the demo's set compiled over it, each
// giving the texts of its own namespace as the runtime looks them up ("<namespace>:<key>").
#pragma once

#include "ZQCompile.h"
#include "ZQModel.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zq::shipped
{

// One text a catalog translates: its msgctxt and its English source (the msgid).
struct TemplateText
{
    std::string context;
    std::string source;
};

// One shipped set: the namespace it translates, its recipe folders in the runtime's order, its
// template and its catalogs, all relative to the project's root.
struct TextSet
{
    std::string name;
    std::string textNamespace;
    std::vector<std::string> folders;
    std::string templateFile;
    std::vector<std::string> catalogs;
};

inline const std::vector<TextSet>& ShippedTextSets()
{
    static const std::vector<TextSet> sets = {
        {"plugin", "TavroSettings",
         {"Plugins/TavroSettings/Resources/TavroSettings/catalog",
          "Plugins/TavroSettings/Resources/TavroSettings/providers/unreal",
          "Plugins/TavroSettings/Resources/TavroSettings/themes"},
         "Plugins/TavroSettings/Resources/TavroSettings/loc/TavroSettings.pot",
         {"Plugins/TavroSettings/Resources/TavroSettings/loc/de.po",
          "Plugins/TavroSettings/Resources/TavroSettings/loc/fr.po"}},
        {"demo", "TavroSettingsDemo",
         {"Plugins/TavroSettings/Resources/TavroSettings/catalog",
          "Plugins/TavroSettings/Resources/TavroSettings/providers/unreal",
          "Plugins/TavroSettings/Resources/TavroSettings/themes", "Config/TavroSettings"},
         "Config/TavroSettings/loc/TavroSettingsDemo.pot",
         {"Config/TavroSettings/loc/de.po", "Config/TavroSettings/loc/fr.po"}},
    };
    return sets;
}

namespace text_templates_detail
{

inline std::string LowerName(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A .po string literal: quotes, backslashes and control characters escaped.
inline std::string Quote(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        switch (c)
        {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

} // namespace text_templates_detail

// The set's recipes compiled as the runtime compiles them: each folder's .zqset files in name
// order ignoring case, under the plugin's default namespace.
inline bool CompileTextSet(const std::filesystem::path& root, const TextSet& set, Compilation& compilation)
{
    SourceSet sources;
    for (const std::string& folder : set.folders)
    {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(root / folder))
        {
            if (entry.is_regular_file() && text_templates_detail::LowerName(entry.path().extension().string()) == ".zqset")
            {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
            return text_templates_detail::LowerName(a.filename().string()) < text_templates_detail::LowerName(b.filename().string());
        });
        for (const std::filesystem::path& file : files)
        {
            sources.sources.push_back(RecipeSource{file.generic_string(), text_templates_detail::ReadFile(file)});
        }
    }
    CompileOptions options;
    options.textNamespace = "TavroSettings";
    return sources.Compile(compilation, options);
}

// The texts of the model in the namespace, in the model's order. A text without a key is shown
// as written and one without a source shows nothing, so neither is translated; an empty
// namespace is the plugin's, as the runtime reads it.
inline std::vector<TemplateText> TemplateTexts(const Model& model, const std::string& textNamespace)
{
    std::vector<TemplateText> texts;
    for (const Text& text : model.CollectTexts())
    {
        const std::string ns = text.ns.empty() ? std::string("TavroSettings") : text.ns.str();
        if (!text.key.empty() && !text.source.empty() && ns == textNamespace)
        {
            texts.push_back(TemplateText{ns + ":" + text.key.str(), text.source.str()});
        }
    }
    return texts;
}

// The gettext template of the texts. It carries no creation date, so that writing it again from
// unchanged recipes gives the same bytes.
inline std::string WriteTemplate(const std::vector<TemplateText>& texts, const std::string& textNamespace)
{
    using text_templates_detail::Quote;
    std::string out;
    out += "# Texts of the " + textNamespace + " recipes, written from the compiled recipes by\n";
    out += "# tools/update-translations. Do not edit: translate in the catalogs beside this file.\n";
    out += "msgid \"\"\n";
    out += "msgstr \"\"\n";
    out += "\"Project-Id-Version: " + textNamespace + "\\n\"\n";
    out += "\"MIME-Version: 1.0\\n\"\n";
    out += "\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    out += "\"Content-Transfer-Encoding: 8bit\\n\"\n";
    for (const TemplateText& text : texts)
    {
        out += "\nmsgctxt " + Quote(text.context) + "\n";
        out += "msgid " + Quote(text.source) + "\n";
        out += "msgstr \"\"\n";
    }
    return out;
}

} // namespace zq::shipped
