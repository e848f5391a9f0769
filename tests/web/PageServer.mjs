// What the browser test and the figures share: the build's server (web/serve.mjs: IndexedDB and
// wasm streaming need a real origin), Chromium's switches and the phone's viewport.
export {servePage} from '../../web/serve.mjs';

// Headless Chromium as both the test and the figures use it: software WebGL 2 (SwiftShader).
export const kChromiumArgs = ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
// A portrait phone: 390 x 844 CSS pixels at twice the density, with touch.
export const kPhone = {width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true};
