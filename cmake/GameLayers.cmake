# The order of the platform's folders and of the game's, each from the ground up. A folder may
# include the folders before it in its list, never one after it; game/ may include all of
# platform/ but its back ends, platform/ nothing of game/ or app/.
set(PLK_PLATFORM_LAYERS engine web physics render ui audio store services sdl)
set(PLK_GAME_LAYERS services run camera course levels player rewards menus scene)

# The platform's back ends, which app/ chooses: headers matching one of these are not game/'s to
# include (the window and the page, and the adapters named after what they run on).
set(PLK_PLATFORM_BACKENDS
  "^platform/(sdl|web)/"
  "^platform/[a-z]+/[A-Za-z]*(Desktop|Browser|Gles|Egl|Mixer|Null|Recording)[A-Za-z]*\\.h$"
  "^platform/services/(LocalGameServices|SimulatedVideo|ServicesDb|SystemHandler)\\.h$")
