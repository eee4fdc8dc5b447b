// A fixture for the material and skin registries without OpenGL: fresh managers, a texture
// loader that records what it is asked to load, and a temporary folder as working folder for
// the loose files (".dds" variants, normal maps, bump textures) the registries look for.
#pragma once

#include "TempFolder.h"
#include "materials/MaterialManager.h"
#include "skins/SkinManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class RegistryTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Loads().clear();
        LoadResult() = true;
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        CMaterialManager::DestroyInstance();
        CSkinManager::DestroyInstance();
        CMaterialManager::SetTextureLoader(&RecordLoad);
        CMaterialManager::SetArchiveSource(&NoArchives);
        CSkinManager::SetTextureLoader(&RecordLoad);
    }

    void TearDown() override
    {
        CMaterialManager::DestroyInstance();
        CSkinManager::DestroyInstance();
        CMaterialManager::SetTextureLoader(nullptr);
        CMaterialManager::SetArchiveSource(nullptr);
        CSkinManager::SetTextureLoader(nullptr);
        std::filesystem::current_path(m_Previous);
    }

    // A loose file relative to the working folder, with its folders.
    void Touch(const std::string& path, const std::string& text = "x")
    {
        const std::filesystem::path file = m_Folder.Path() / path;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Every name the loader was asked for, in order.
    static std::vector<std::string>& Loads()
    {
        static std::vector<std::string> s_Loads;
        return s_Loads;
    }
    // What the loader reports.
    static bool& LoadResult()
    {
        static bool s_bResult = true;
        return s_bResult;
    }

  private:
    static bool RecordLoad(const char* path, GLuint* texture)
    {
        Loads().push_back(path);
        *texture = static_cast<GLuint>(100 + Loads().size());
        return LoadResult();
    }
    static CFilePacker* NoArchives() { return nullptr; }

    CTempFolder m_Folder;
    std::filesystem::path m_Previous;
};
