/*
 * Owns a depth texture that links a light's camera to a material. Init creates it and hands it to
 * the camera and the debug image, Update passes it on with the light's values, and Dispose
 * detaches and destroys it. Update never creates the texture, so Init has to run first for the
 * material to get one.
 */
#include "debug/TestScene.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"

using namespace platform;

const int TestScene::LightDir = Shader::PropertyToID("_LightDir");
const int TestScene::LightPos = Shader::PropertyToID("_LightPos");
const int TestScene::LightDepthTex = Shader::PropertyToID("_LightDepthTex");

void TestScene::RegisterFields(TypeBuilder<TestScene>& t) {
    t.Field("_spotLight", &TestScene::_spotLight)
        .Field("_lightCamera", &TestScene::_lightCamera)
        .Field("_debugImage", &TestScene::_debugImage)
        .Field("_enableUpdateMaterial", &TestScene::_enableUpdateMaterial)
        .Field("_godRayMaterial", &TestScene::_godRayMaterial);
}

TestScene::TestScene() {
    RegisterInvokable("Init", [this] { Init(); });
    RegisterInvokable("Dispose", [this] { Dispose(); });
}

void TestScene::Init() {
    // Releases the texture of an earlier Init, so repeated calls do not pile up textures.
    Dispose();
    _depthTexture = New<RenderTexture>(_textureSize, _textureSize, 8, RenderTextureFormat::Depth);
    _depthTexture->name("LightDepth");
    if (_debugImage)
        _debugImage->material()->mainTexture(_depthTexture);
    if (_lightCamera) {
        _lightCamera->depthTextureMode(DepthTextureMode::Depth);
        _lightCamera->targetTexture(_depthTexture);
    }
}

void TestScene::Dispose() {
    if (!_depthTexture)
        return;
    // The camera lets go of the texture before it is destroyed, so it is not left rendering into a
    // dead target.
    if (_lightCamera)
        _lightCamera->targetTexture(nullptr);
    DestroyImmediate(_depthTexture.get());
    // An empty reference makes a second Dispose, such as the one from OnDestroy, return early.
    _depthTexture.Reset();
}

void TestScene::Update() {
    if (!_enableUpdateMaterial || !_godRayMaterial || !_spotLight)
        return;
    Transform& light = _spotLight->transform();
    Vector3 fwd = light.forward();
    // The direction goes in x, y and z, and the spot angle shares the vector as w.
    _godRayMaterial->SetVector(LightDir, Vector4(fwd, _spotLight->spotAngle()));
    _godRayMaterial->SetVector(LightPos, Vector4(light.position(), 0));
    _godRayMaterial->SetTexture(LightDepthTex, _depthTexture);
}

void TestScene::OnDestroy() {
    Dispose();
}
