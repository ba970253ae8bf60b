#pragma once
// A small parameter document that exercises the awkward corners every query must agree on:
// empty and missing buttons, "07" for 7, white space and a comment around values, a preset
// list whose camera_id is "019", a list for a camera that does not exist, a Cyrillic name.
// Elements carry a "k" attribute so tests can name the nodes a query selects.

constexpr char kFixtureDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<joystick>
 <rec in_tree="2" node_type="1" k="rec"><jbutton_number>0</jbutton_number></rec>
 <detect in_tree="2" node_type="2" k="detect"><jbutton_number/></detect>
 <camera_switch_list in_tree="1" node_type="3" k="csl">
  <camera in_tree="2" node_type="4" k="c17"><camera_id>17</camera_id><camera_name>Gate</camera_name><brand>axis</brand><ip>127.0.0.11</ip><channel>1</channel><jbutton_number>3</jbutton_number></camera>
  <camera in_tree="2" node_type="4" k="c18"><camera_id>18</camera_id><camera_name>Yard</camera_name><brand>JVC</brand><ip>127.0.0.12</ip><channel>2</channel><jbutton_number></jbutton_number></camera>
  <camera in_tree="2" node_type="4" k="c19"><camera_id> 19 </camera_id><camera_name>Roof</camera_name><brand><!--b-->SONY</brand><ip>127.0.0.13</ip><channel>3</channel><jbutton_number>07</jbutton_number></camera>
  <camera in_tree="2" node_type="4" k="cnone"><camera_name>No button element</camera_name></camera>
 </camera_switch_list>
 <script_list in_tree="1" node_type="5" k="sl">
  <script in_tree="2" node_type="6" k="s1"><script_id>1001</script_id><script_name>Свет в холле</script_name><jbutton_number>5</jbutton_number></script>
  <script in_tree="2" node_type="6" k="s2"><script_id>4294967295</script_id><script_name>Off</script_name><jbutton_number/></script>
 </script_list>
 <camera_preset_list in_tree="1" node_type="7" k="pl17"><camera_id>17</camera_id>
  <preset in_tree="2" node_type="8" k="p17a"><preset_number>2</preset_number><preset_name>Door</preset_name><jbutton_number>4</jbutton_number></preset>
  <preset in_tree="2" node_type="8" k="p17b"><preset_number>3</preset_number><preset_name>Road</preset_name><jbutton_number></jbutton_number></preset>
  <preset in_tree="2" node_type="8" k="p17c"><preset_number>9</preset_number><preset_name>Tree</preset_name><jbutton_number>7</jbutton_number></preset>
 </camera_preset_list>
 <camera_preset_list in_tree="1" node_type="7" k="pl19"><camera_id>019</camera_id>
  <preset in_tree="2" node_type="8" k="p19a"><preset_number>1</preset_number><preset_name>Sky</preset_name><jbutton_number>3</jbutton_number></preset>
 </camera_preset_list>
 <camera_preset_list k="pl99"><camera_id>99</camera_id><preset k="p99"><preset_number>1</preset_number><jbutton_number>7</jbutton_number></preset></camera_preset_list>
 <authorization k="auth"><login>admin</login><password>12345</password></authorization>
</joystick>
)";
