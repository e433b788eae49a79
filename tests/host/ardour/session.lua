-- One step of the Ardour session test, run by Ardour's headless Lua session tool.
--   VORTELUX_STEP=create  a new 48 kHz session with one track of one input and two outputs, 3 s
--                         recorded from the Dummy backend, the plug-in inserted first with Ardour's
--                         default routing, two parameters set, a render exported, the session saved
--   VORTELUX_STEP=reopen  the saved session loaded, the two parameters read, a render exported
-- Each step prints "parameter <name> <value>" lines and exports render.wav into a folder of the
-- step's own under VORTELUX_EXPORT_DIR ("before", "after").

-- Lines go out at once, so that the test sees what was done even if Ardour dies.
io.stdout:setvbuf ("line")

local step = os.getenv ("VORTELUX_STEP")
local sessionFolder = os.getenv ("VORTELUX_SESSION_DIR")
local exportFolder = os.getenv ("VORTELUX_EXPORT_DIR")
local presetId = "5f0c9f6e-3a51-4a9b-b1a4-7d2c8e6f4a10"
local sessionName = "guitar"
local rate = 48000
local seconds = 3
local settings = { { "Output", 0.75 }, { "Chamber Type", 1.0 } }

-- Ardour reads its MIDI name documents on a thread of its own from start-up on, and on exit it
-- frees libxml2's global state (lrdf's clean-up calls xmlCleanupParser) whether or not that
-- thread still parses: a step that ends first corrupts Ardour's heap as it exits, which a busy
-- machine makes likely. Each step lets that thread finish first (it takes a few seconds).
local function waitForMidiNameLoader ()
  local stat = assert (io.open ("/proc/self/stat"))
  local pid = stat:read ("*n")
  stat:close ()
  for _ = 1, 1200 do
    local names = io.popen ("cat /proc/" .. pid .. "/task/*/comm 2>/dev/null")
    local running = names:read ("*a"):find ("MIDNAMLoader", 1, true) ~= nil
    names:close ()
    if not running then return end
    ARDOUR.LuaAPI.usleep (50000)
  end
  print ("the MIDI name loader did not finish")
end
waitForMidiNameLoader ()

-- Pink noise on the first input: a broadband signal, whose level through the chamber's slowly
-- modulated delay lines does not depend on where their modulation stands when a render begins
-- (a steady tone's does, by some tenths of a dB), so that two renders compare the settings.
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no Dummy backend")
backend:set_device_name ("Pink Noise")
AudioEngine:set_sample_rate (rate)
AudioEngine:set_buffer_size (512)
assert (AudioEngine:start (false) == 0, "the Dummy backend did not start")

local function parameterIndex (insert, label)
  local plugin = insert:plugin (0)
  for i = 0, plugin:parameter_count () - 1 do
    if plugin:parameter_is_input (i) then
      local _, d = plugin:get_parameter_descriptor (i, ARDOUR.ParameterDescriptor ())
      if d[2].label == label then return i end
    end
  end
  error ("no parameter " .. label)
end

local function printParameters (insert)
  for _, setting in ipairs (settings) do
    local value = ARDOUR.LuaAPI.get_plugin_insert_param (insert, parameterIndex (insert, setting[1]), true)
    print (string.format ("parameter %s %.6f", setting[1], value))
  end
end

local function exportRender (label)
  local export = Session:simple_export ()
  export:set_folder (exportFolder .. "/" .. label)
  export:set_name (label)
  export:set_range (0, seconds * rate)
  assert (export:set_preset (presetId), "no export preset")
  print ("exporting " .. label)
  assert (export:run_export (), "the export failed")
  print ("render " .. label)
end

-- Ardour's objects that a step holds (tracks, inserts, the export) are let go of before the
-- session closes: one that outlives its session is destroyed later, by the garbage collector,
-- over the session's freed memory.
local function closeSession ()
  collectgarbage ()
  collectgarbage ()
  close_session ()
end

local function create ()
  assert (create_session (sessionFolder, sessionName, rate), "no session")
  local track = Session:new_audio_track (1, 2, nil, 1, "Guitar", -1, ARDOUR.TrackMode.Normal, true, false):front ()

  track:rec_enable_control ():set_value (1, PBD.GroupControlDisposition.NoGroup)
  Session:maybe_enable_record (false)
  Session:request_roll (ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep ((seconds + 0.3) * 1000000)
  Session:request_stop (false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep (500000)
  track:rec_enable_control ():set_value (0, PBD.GroupControlDisposition.NoGroup)
  Session:disable_record (false, false)

  local processor = ARDOUR.LuaAPI.new_plugin (Session, "VORTE LUX", ARDOUR.PluginType.VST3, "")
  assert (not processor:isnil (), "the plug-in is not in Ardour's cache")
  assert (track:add_processor_by_index (processor, 0, nil, true) == 0, "the plug-in was not inserted")
  local insert = processor:to_insert ()
  print (string.format ("routing inputs %d outputs %d", insert:input_streams ():n_audio (), insert:output_streams ():n_audio ()))
  for _, setting in ipairs (settings) do
    assert (ARDOUR.LuaAPI.set_plugin_insert_param (insert, parameterIndex (insert, setting[1]), setting[2]))
  end
  printParameters (insert)
  exportRender ("before")
  Session:save_state ("", false, false, false)
end

local function reopen ()
  assert (load_session (sessionFolder, sessionName), "the session did not load")
  local track = Session:route_by_name ("Guitar")
  assert (not track:isnil (), "no track")
  local processor = track:nth_plugin (0)
  assert (not processor:isnil (), "no plug-in on the track")
  printParameters (processor:to_insert ())
  exportRender ("after")
end

if step == "create" then
  create ()
elseif step == "reopen" then
  reopen ()
else
  error ("unknown step " .. tostring (step))
end
closeSession ()
