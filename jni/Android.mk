# ndk-build glue of libtowerdef.so: the engine, the game, the GLES2 renderer, the recorder
# of played runs (hosts/replay) and the JNI entry points in one shared library. expat and libpng come as prebuilt static libraries
# for each ABI under jni/prebuilt/$(TARGET_ARCH_ABI)/ (lib/ and include/); zlib, GLESv2,
# EGL and the log library are the platform's. Text and sound go through the app's Java side
# (JavaTextRasterizer, JavaAudio), so neither FreeType nor an audio library is part of it.
LOCAL_PATH := $(call my-dir)
TOP := $(LOCAL_PATH)/..
PREBUILT := $(LOCAL_PATH)/prebuilt/$(TARGET_ARCH_ABI)

include $(CLEAR_VARS)
LOCAL_MODULE := expat
LOCAL_SRC_FILES := prebuilt/$(TARGET_ARCH_ABI)/lib/libexpat.a
LOCAL_EXPORT_C_INCLUDES := $(PREBUILT)/include
include $(PREBUILT_STATIC_LIBRARY)

include $(CLEAR_VARS)
LOCAL_MODULE := png
LOCAL_SRC_FILES := prebuilt/$(TARGET_ARCH_ABI)/lib/libpng.a
LOCAL_EXPORT_C_INCLUDES := $(PREBUILT)/include
include $(PREBUILT_STATIC_LIBRARY)

include $(CLEAR_VARS)
LOCAL_MODULE := towerdef
# The engine's modules (engine/README.md has their line; CMake's per-module include folders
# keep each to the ones below it, here one include root serves them all).
ENGINE_MODULES := base render resources store audio notify schedule input scene actions director
GAME_FOLDERS := widgets data battle screens app
LOCAL_SRC_FILES := \
    $(foreach m,$(ENGINE_MODULES),$(wildcard $(TOP)/engine/$(m)/*.cpp)) \
    $(addprefix $(TOP)/engine/render/gles/,GlesRenderer.cpp GlesTextures.cpp QuadShader.cpp) \
    $(foreach d,$(GAME_FOLDERS),$(wildcard $(TOP)/Classes/$(d)/*.cpp)) \
    $(wildcard $(TOP)/hosts/replay/*.cpp) \
    $(wildcard $(LOCAL_PATH)/*.cpp)
# The wildcards give paths below $(LOCAL_PATH); ndk-build wants them relative to it
# (AndroidHost.cpp, ../engine/base/Log.cpp, ...).
LOCAL_SRC_FILES := $(LOCAL_SRC_FILES:$(LOCAL_PATH)/%=%)
LOCAL_C_INCLUDES := $(TOP)/engine $(TOP)/Classes $(TOP)/hosts/replay $(LOCAL_PATH)
LOCAL_CPPFLAGS := -DTOWERDEF_ANDROID_GLES -fvisibility=hidden
# The analytics application key is a build setting, empty unless given:
#   ndk-build TOWERDEF_ANALYTICS_KEY=<24 hexadecimal digits>
LOCAL_CPPFLAGS += -DTOWERDEF_ANALYTICS_KEY=\"$(TOWERDEF_ANALYTICS_KEY)\"
LOCAL_CPP_FEATURES := rtti
LOCAL_STATIC_LIBRARIES := expat png
LOCAL_LDLIBS := -lGLESv2 -lEGL -llog -lz
LOCAL_LDFLAGS := -Wl,--exclude-libs,ALL
include $(BUILD_SHARED_LIBRARY)
